#include "textio/record_layout.h"

// Placeholder representation until the layout parser lands.
struct RecordLayout::Parsed {};
RecordLayout::RecordLayout(std::string_view) : parsed_(std::make_unique<Parsed>()) {}
RecordLayout::~RecordLayout() = default;
