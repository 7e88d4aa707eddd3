#pragma once
// The macros that turn a family's array list into declarations, creation calls
// and registry entries, so that every array is listed exactly once.
#include "state/array.h"
#include "state/element_types.h"

// Constant-initialized, so that every array is usable before any dynamic initializer runs.
#define DECLARE_MODEL_ARRAY(name, type, ...) constinit inline Array<type> name{#name, #type, #__VA_ARGS__};
#define CREATE_MODEL_ARRAY(name, type, ...) name.create({__VA_ARGS__});
#define REGISTER_MODEL_ARRAY(name, type, ...) registry.push_back(&name);
// For arrays that a later set-up step creates: create_<name>() at the declared extents.
#define DECLARE_MODEL_ARRAY_CREATOR(name, type, ...) \
  inline void create_##name() { name.create({__VA_ARGS__}); }
