#pragma once

#include <string>

#include "textio/number_template.h"

namespace vardel {

class ChannelTable;

/// A line of every hydrograph file the program writes: time, then height.
inline constexpr NumberTemplate kDataLine = "#####.### ####.###";

/// Writes `time` and `height` laid out in kDataLine, with a line end, to
/// `channel`; raises as ChannelTable::WriteLine and FormatWithTemplate do.
void WriteDataLine(ChannelTable& channels, int channel, float time, float height);

/// Where the lines of a hydrograph or of a corrected record go, one point at
/// a time, so that the computation that makes them never knows the file.
class DataLines {
 public:
  /// One line of kDataLine: a time and a height.
  virtual void Add(float time, float height) = 0;

 protected:
  ~DataLines() = default;
};

/// The lines written to an open channel as they come.
class ChannelDataLines final : public DataLines {
 public:
  ChannelDataLines(ChannelTable& channels, int channel) : channels_(channels), channel_(channel) {}
  void Add(float time, float height) override;

 private:
  ChannelTable& channels_;
  int channel_;
};

/// The lines gathered as the text of a file: the bytes a channel would write.
class TextDataLines final : public DataLines {
 public:
  void Add(float time, float height) override;
  const std::string& text() const { return text_; }
  std::size_t count() const { return count_; }

 private:
  std::string text_;
  std::size_t count_ = 0;
};

}  // namespace vardel
