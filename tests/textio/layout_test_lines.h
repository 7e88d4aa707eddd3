/*
 * Runs read_statement and write_statement over strings in memory instead of a connected unit. Each
 * struct hands over a static callback together with its own address, and the callback casts that
 * address back to reach its lines. Successive calls on one object go on where the last one
 * stopped.
 */
#pragma once
// Read and write statements over lines in memory, for the layout tests.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textio/layout_statements.h"
#include "textio/record_layout.h"

struct LineSource {
  std::vector<std::string> lines;
  std::size_t next = 0;  // lines consumed so far

  static bool take(void* context, std::string_view& record) {
    auto* self = static_cast<LineSource*>(context);
    if (self->next == self->lines.size()) return false;
    // The view points into lines, so lines must not change while the statement still uses the
    // record.
    record = self->lines[self->next++];
    return true;
  }
  StatementResult read(const RecordLayout& layout, std::span<const InItem> list) {
    return read_statement(layout.parsed(), list, RecordSource{take, this});
  }
};

struct LineSink {
  std::vector<std::string> lines;

  static void put(void* context, std::string_view record) {
    // Makes a string of its own from the view, so the record need not outlive this call.
    static_cast<LineSink*>(context)->lines.emplace_back(record);
  }
  StatementResult write(const RecordLayout& layout, std::span<const OutItem> list) {
    return write_statement(layout.parsed(), list, RecordSink{put, this});
  }
};
