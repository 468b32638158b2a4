#pragma once

#include "run/event.h"
#include "run/event_table.h"

namespace vardel::run {

/// Reads objective, objectives and k_search of [stations] into `event`:
/// objective = "name" or objectives = ["name", ...] (two or more, none
/// twice; not both), and k_search = [from, to] (0 < from < to), which only
/// an objective other than "loglog" uses. Throws EventError at the value.
void ReadObjectives(const EventTable& stations, Event& event);

/// Refuses an objective other than the calibration, or a comparison of
/// objectives, in an event with a sweep or a study: their members calibrate
/// as the dialogue does. Throws EventError.
void RefuseObjectivesInStudies(const EventTable& top, const Event& event);

}  // namespace vardel::run
