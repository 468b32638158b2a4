#include "compare/hydrograph_figure.h"

namespace vardel::compare {

plot::Figure HydrographFigure(const std::vector<const Series*>& curves, const Series* recorded,
                              const std::string& title) {
  plot::Figure figure;
  figure.title = title;
  figure.xTitle = {"Time from inception", "s"};
  plot::Panel& panel = figure.panels.emplace_back();
  panel.yTitle = {"Flow height", "m"};
  for (std::size_t i = 0; i < curves.size(); ++i) {
    panel.series.push_back({curves[i]->name,
                            plot::Mark::kLine,
                            static_cast<int>(i),
                            curves[i]->time,
                            curves[i]->height,
                            {}});
  }
  if (recorded != nullptr) {
    panel.series.push_back({recorded->name,
                            plot::Mark::kPoints,
                            plot::kNeutralSlot,
                            recorded->time,
                            recorded->height,
                            {}});
  }
  return figure;
}

}  // namespace vardel::compare
