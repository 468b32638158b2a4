#pragma once

namespace vardel::import {

/// The whole of vardel-import: reads the files the arguments name, writes
/// the station files and the event file, reports on standard output, and
/// gives the exit status (0 done, 1 bad data or a trap found, 2 a usage
/// error).
int RunImport(int argc, char** argv);

}  // namespace vardel::import
