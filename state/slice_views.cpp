/*
 * Expands the one view list twice, once to attach each view to its array and once to collect the
 * views' addresses, so both follow the same order.
 */
#include "state/slice_views.h"

void set_slice_views() {
// The fourth field of an entry is the member function to call, so the po4_concentration entry
// becomes po4_concentration.view_plane(constituent_concentration, po4_index), and a section entry
// passes its first and last index instead.
#define SET_SLICE_VIEW(name, type, base, kind, ...) name.kind(base, __VA_ARGS__);
  SLICE_VIEWS(SET_SLICE_VIEW)
#undef SET_SLICE_VIEW
}

const std::vector<ArrayBase*>& slice_view_registry() {
  // Built on the first call and kept for the rest of the run. It stores addresses only, so it can
  // be requested before the views are set.
  static const std::vector<ArrayBase*> list = [] {
    std::vector<ArrayBase*> views;
#define REGISTER_SLICE_VIEW(name, ...) views.push_back(&name);
    SLICE_VIEWS(REGISTER_SLICE_VIEW)
#undef REGISTER_SLICE_VIEW
    return views;
  }();
  return list;
}
