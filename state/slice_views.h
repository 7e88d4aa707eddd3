/*
 * Gives names to parts of larger arrays, so that code can use one constituent, flux or unit column
 * without carrying its plane number. A single list drives the whole mechanism: here it declares
 * the view objects, and in slice_views.cpp it attaches them and fills the registry. Declaring a
 * view does not attach it. The dimension cards must be read, the constituent axis laid out and the
 * viewed arrays created before set_slice_views runs, because that call takes the index scalars and
 * base arrays as they are at that moment.
 */
#pragma once
// The named slice views onto the eight viewed arrays: single constituents and
// constituent groups, derived quantities and fluxes, the planes of the two
// per-algal-group fields, hydrodynamic outputs and the output unit columns.
// Each view is declared here once, in the order in which the view stage sets it:
// X(name, element type, viewed array, kind of view, plane, section bounds or column).
// Plane and section numbers are the index scalars of the constituent layout as
// they stand when the views are set.
#include <vector>

#include "state/array.h"
#include "state/constituent_arrays.h"
#include "state/dimensions.h"
#include "state/output_arrays.h"

// Group views take a first and a last plane, single constituents take one. By the axis order in
// dimensions.h, 2 generic constituents, 1 solid, 1 CBOD group and 2 algal groups put the generic
// section at planes 2 to 3, the solids at 4, po4 at 5, CBOD at 15, the algae at 16 to 17 and do at
// 18. The leading view uses a literal 1, which must agree with leading_constituent_index. The
// literal planes end at 23, 73 and 15, matching derived_quantity_count, derived_flux_count and
// hydro_output_count, so a changed constant needs matching entries here.
#define SLICE_VIEWS(X) \
  /* Constituent concentrations */ \
  X(leading_concentration, REAL, constituent_concentration, view_plane, 1) \
  X(generic_concentration, REAL, constituent_concentration, view_section, generic_first_index, generic_last_index) \
  X(solids_concentration, REAL, constituent_concentration, view_section, solids_first_index, solids_last_index) \
  X(po4_concentration, REAL, constituent_concentration, view_plane, po4_index) \
  X(nh4_concentration, REAL, constituent_concentration, view_plane, nh4_index) \
  X(no3_concentration, REAL, constituent_concentration, view_plane, no3_index) \
  X(dsi_concentration, REAL, constituent_concentration, view_plane, dsi_index) \
  X(pbsi_concentration, REAL, constituent_concentration, view_plane, pbsi_index) \
  X(fe_concentration, REAL, constituent_concentration, view_plane, fe_index) \
  X(ldom_concentration, REAL, constituent_concentration, view_plane, ldom_index) \
  X(rdom_concentration, REAL, constituent_concentration, view_plane, rdom_index) \
  X(lpom_concentration, REAL, constituent_concentration, view_plane, lpom_index) \
  X(rpom_concentration, REAL, constituent_concentration, view_plane, rpom_index) \
  X(cbod_concentration, REAL, constituent_concentration, view_section, cbod_first_index, cbod_last_index) \
  X(algae_concentration, REAL, constituent_concentration, view_section, algae_first_index, algae_last_index) \
  X(do_concentration, REAL, constituent_concentration, view_plane, do_index) \
  X(tic_concentration, REAL, constituent_concentration, view_plane, tic_index) \
  X(trailing_concentration, REAL, constituent_concentration, view_plane, trailing_constituent_index) \
  /* Kinetic rates, without the leading and the trailing constituent */ \
  X(generic_kinetic_rate, REAL, constituent_kinetic_rate, view_section, generic_first_index, generic_last_index) \
  X(solids_kinetic_rate, REAL, constituent_kinetic_rate, view_section, solids_first_index, solids_last_index) \
  X(po4_kinetic_rate, REAL, constituent_kinetic_rate, view_plane, po4_index) \
  X(nh4_kinetic_rate, REAL, constituent_kinetic_rate, view_plane, nh4_index) \
  X(no3_kinetic_rate, REAL, constituent_kinetic_rate, view_plane, no3_index) \
  X(dsi_kinetic_rate, REAL, constituent_kinetic_rate, view_plane, dsi_index) \
  X(pbsi_kinetic_rate, REAL, constituent_kinetic_rate, view_plane, pbsi_index) \
  X(fe_kinetic_rate, REAL, constituent_kinetic_rate, view_plane, fe_index) \
  X(ldom_kinetic_rate, REAL, constituent_kinetic_rate, view_plane, ldom_index) \
  X(rdom_kinetic_rate, REAL, constituent_kinetic_rate, view_plane, rdom_index) \
  X(lpom_kinetic_rate, REAL, constituent_kinetic_rate, view_plane, lpom_index) \
  X(rpom_kinetic_rate, REAL, constituent_kinetic_rate, view_plane, rpom_index) \
  X(cbod_kinetic_rate, REAL, constituent_kinetic_rate, view_section, cbod_first_index, cbod_last_index) \
  X(algae_kinetic_rate, REAL, constituent_kinetic_rate, view_section, algae_first_index, algae_last_index) \
  X(do_kinetic_rate, REAL, constituent_kinetic_rate, view_plane, do_index) \
  X(tic_kinetic_rate, REAL, constituent_kinetic_rate, view_plane, tic_index) \
  /* Derived quantities */ \
  X(derived_field_plane1, REAL, derived_field, view_plane, 1) \
  X(derived_field_plane2, REAL, derived_field, view_plane, 2) \
  X(derived_field_plane3, REAL, derived_field, view_plane, 3) \
  X(derived_field_plane4, REAL, derived_field, view_plane, 4) \
  X(derived_field_plane5, REAL, derived_field, view_plane, 5) \
  X(derived_field_plane6, REAL, derived_field, view_plane, 6) \
  X(derived_field_plane7, REAL, derived_field, view_plane, 7) \
  X(derived_field_plane8, REAL, derived_field, view_plane, 8) \
  X(derived_field_plane9, REAL, derived_field, view_plane, 9) \
  X(derived_field_plane10, REAL, derived_field, view_plane, 10) \
  X(derived_field_plane11, REAL, derived_field, view_plane, 11) \
  X(derived_field_plane12, REAL, derived_field, view_plane, 12) \
  X(derived_field_plane13, REAL, derived_field, view_plane, 13) \
  X(derived_field_plane14, REAL, derived_field, view_plane, 14) \
  X(derived_field_plane15, REAL, derived_field, view_plane, 15) \
  X(derived_field_plane16, REAL, derived_field, view_plane, 16) \
  X(derived_field_plane17, REAL, derived_field, view_plane, 17) \
  X(derived_field_plane18, REAL, derived_field, view_plane, 18) \
  X(derived_field_plane19, REAL, derived_field, view_plane, 19) \
  X(derived_field_plane20, REAL, derived_field, view_plane, 20) \
  X(derived_field_plane21, REAL, derived_field, view_plane, 21) \
  X(derived_field_plane22, REAL, derived_field, view_plane, 22) \
  X(derived_field_plane23, REAL, derived_field, view_plane, 23) \
  /* Derived fluxes, in the order of the derived-flux names */ \
  X(tiss_settling_in, REAL, derived_flux_field, view_plane, 1) \
  X(tiss_settling_out, REAL, derived_flux_field, view_plane, 2) \
  X(po4_algal_respiration, REAL, derived_flux_field, view_plane, 3) \
  X(po4_algal_growth, REAL, derived_flux_field, view_plane, 4) \
  X(po4_algal_net, REAL, derived_flux_field, view_plane, 5) \
  X(po4_epiphyton_respiration, REAL, derived_flux_field, view_plane, 6) \
  X(po4_epiphyton_growth, REAL, derived_flux_field, view_plane, 7) \
  X(po4_epiphyton_net, REAL, derived_flux_field, view_plane, 8) \
  X(po4_pom_decay, REAL, derived_flux_field, view_plane, 9) \
  X(po4_dom_decay, REAL, derived_flux_field, view_plane, 10) \
  X(po4_om_decay, REAL, derived_flux_field, view_plane, 11) \
  X(po4_sediment_decay, REAL, derived_flux_field, view_plane, 12) \
  X(po4_sod_release, REAL, derived_flux_field, view_plane, 13) \
  X(po4_net_settling, REAL, derived_flux_field, view_plane, 14) \
  X(nh4_nitrification, REAL, derived_flux_field, view_plane, 15) \
  X(nh4_algal_respiration, REAL, derived_flux_field, view_plane, 16) \
  X(nh4_algal_growth, REAL, derived_flux_field, view_plane, 17) \
  X(nh4_algal_net, REAL, derived_flux_field, view_plane, 18) \
  X(nh4_epiphyton_respiration, REAL, derived_flux_field, view_plane, 19) \
  X(nh4_epiphyton_growth, REAL, derived_flux_field, view_plane, 20) \
  X(nh4_epiphyton_net, REAL, derived_flux_field, view_plane, 21) \
  X(nh4_pom_decay, REAL, derived_flux_field, view_plane, 22) \
  X(nh4_dom_decay, REAL, derived_flux_field, view_plane, 23) \
  X(nh4_om_decay, REAL, derived_flux_field, view_plane, 24) \
  X(nh4_sediment_decay, REAL, derived_flux_field, view_plane, 25) \
  X(nh4_sod_release, REAL, derived_flux_field, view_plane, 26) \
  X(no3_denitrification, REAL, derived_flux_field, view_plane, 27) \
  X(no3_algal_growth, REAL, derived_flux_field, view_plane, 28) \
  X(no3_epiphyton_growth, REAL, derived_flux_field, view_plane, 29) \
  X(no3_sediment_uptake, REAL, derived_flux_field, view_plane, 30) \
  X(dsi_algal_growth, REAL, derived_flux_field, view_plane, 31) \
  X(dsi_epiphyton_growth, REAL, derived_flux_field, view_plane, 32) \
  X(dsi_pbsi_decay, REAL, derived_flux_field, view_plane, 33) \
  X(dsi_sediment_decay, REAL, derived_flux_field, view_plane, 34) \
  X(dsi_sod_release, REAL, derived_flux_field, view_plane, 35) \
  X(dsi_net_settling, REAL, derived_flux_field, view_plane, 36) \
  X(pbsi_algal_mortality, REAL, derived_flux_field, view_plane, 37) \
  X(pbsi_net_settling, REAL, derived_flux_field, view_plane, 38) \
  X(pbsi_decay, REAL, derived_flux_field, view_plane, 39) \
  X(fe_net_settling, REAL, derived_flux_field, view_plane, 40) \
  X(fe_sediment_release, REAL, derived_flux_field, view_plane, 41) \
  X(ldom_decay, REAL, derived_flux_field, view_plane, 42) \
  X(ldom_decay_to_rdom, REAL, derived_flux_field, view_plane, 43) \
  X(rdom_decay, REAL, derived_flux_field, view_plane, 44) \
  X(ldom_algal_mortality, REAL, derived_flux_field, view_plane, 45) \
  X(ldom_epiphyton_mortality, REAL, derived_flux_field, view_plane, 46) \
  X(lpom_decay, REAL, derived_flux_field, view_plane, 47) \
  X(lpom_decay_to_rpom, REAL, derived_flux_field, view_plane, 48) \
  X(rpom_decay, REAL, derived_flux_field, view_plane, 49) \
  X(lpom_algal_production, REAL, derived_flux_field, view_plane, 50) \
  X(lpom_epiphyton_production, REAL, derived_flux_field, view_plane, 51) \
  X(lpom_net_settling, REAL, derived_flux_field, view_plane, 52) \
  X(rpom_net_settling, REAL, derived_flux_field, view_plane, 53) \
  X(cbod_decay, REAL, derived_flux_field, view_plane, 54) \
  X(do_algal_production, REAL, derived_flux_field, view_plane, 55) \
  X(do_algal_respiration, REAL, derived_flux_field, view_plane, 56) \
  X(do_epiphyton_production, REAL, derived_flux_field, view_plane, 57) \
  X(do_epiphyton_respiration, REAL, derived_flux_field, view_plane, 58) \
  X(do_pom_decay, REAL, derived_flux_field, view_plane, 59) \
  X(do_dom_decay, REAL, derived_flux_field, view_plane, 60) \
  X(do_om_decay, REAL, derived_flux_field, view_plane, 61) \
  X(do_nitrification, REAL, derived_flux_field, view_plane, 62) \
  X(do_cbod_uptake, REAL, derived_flux_field, view_plane, 63) \
  X(do_reaeration, REAL, derived_flux_field, view_plane, 64) \
  X(do_sediment_uptake, REAL, derived_flux_field, view_plane, 65) \
  X(do_sod_uptake, REAL, derived_flux_field, view_plane, 66) \
  X(tic_algal_uptake, REAL, derived_flux_field, view_plane, 67) \
  X(tic_epiphyton_uptake, REAL, derived_flux_field, view_plane, 68) \
  X(sediment_decay, REAL, derived_flux_field, view_plane, 69) \
  X(sediment_algal_settling, REAL, derived_flux_field, view_plane, 70) \
  X(sediment_lpom_settling, REAL, derived_flux_field, view_plane, 71) \
  X(sediment_net_settling, REAL, derived_flux_field, view_plane, 72) \
  X(sod_decay, REAL, derived_flux_field, view_plane, 73) \
  /* Planes of the per-algal-group field */ \
  X(algal_cell_field_plane1, REAL, algal_cell_field, view_plane4, 1) \
  X(algal_cell_field_plane2, REAL, algal_cell_field, view_plane4, 2) \
  X(algal_cell_field_plane3, REAL, algal_cell_field, view_plane4, 3) \
  X(algal_cell_field_plane4, REAL, algal_cell_field, view_plane4, 4) \
  X(algal_cell_field_plane5, REAL, algal_cell_field, view_plane4, 5) \
  /* Planes of the per-algal-group state */ \
  X(algal_cell_state_plane1, REAL, algal_cell_state, view_plane4, 1) \
  X(algal_cell_state_plane2, REAL, algal_cell_state, view_plane4, 2) \
  X(algal_cell_state_plane3, REAL, algal_cell_state, view_plane4, 3) \
  X(algal_cell_state_plane4, REAL, algal_cell_state, view_plane4, 4) \
  X(algal_cell_state_plane5, REAL, algal_cell_state, view_plane4, 5) \
  /* Hydrodynamic outputs; plane 4 is the water temperature */ \
  X(hydro_output_plane1, REAL, hydro_output_field, view_plane, 1) \
  X(hydro_output_plane2, REAL, hydro_output_field, view_plane, 2) \
  X(hydro_output_plane3, REAL, hydro_output_field, view_plane, 3) \
  X(temperature, REAL, hydro_output_field, view_plane, 4) \
  X(hydro_output_plane5, REAL, hydro_output_field, view_plane, 5) \
  X(hydro_output_plane6, REAL, hydro_output_field, view_plane, 6) \
  X(hydro_output_plane7, REAL, hydro_output_field, view_plane, 7) \
  X(hydro_output_plane8, REAL, hydro_output_field, view_plane, 8) \
  X(hydro_output_plane9, REAL, hydro_output_field, view_plane, 9) \
  X(hydro_output_plane10, REAL, hydro_output_field, view_plane, 10) \
  X(hydro_output_plane11, REAL, hydro_output_field, view_plane, 11) \
  X(hydro_output_plane12, REAL, hydro_output_field, view_plane, 12) \
  X(hydro_output_plane13, REAL, hydro_output_field, view_plane, 13) \
  X(hydro_output_plane14, REAL, hydro_output_field, view_plane, 14) \
  X(hydro_output_plane15, REAL, hydro_output_field, view_plane, 15) \
  /* Units of the first six output kinds of every waterbody */ \
  X(output_unit_1, INTEGER, output_unit_table, view_column, 1) \
  X(output_unit_2, INTEGER, output_unit_table, view_column, 2) \
  X(output_unit_3, INTEGER, output_unit_table, view_column, 3) \
  X(contour_file_unit, INTEGER, output_unit_table, view_column, 4) \
  X(output_unit_5, INTEGER, output_unit_table, view_column, 5) \
  X(output_unit_6, INTEGER, output_unit_table, view_column, 6)

// The # operator keeps the argument text, so a view carries the names from its entry and not their
// values: generic_concentration gets "view_section(constituent_concentration, generic_first_index,
// generic_last_index)" as its third string. The variadic part lets one macro serve entries with
// one plane and entries with two bounds. constinit makes the compiler reject an initializer that
// is not constant, so the views exist before any dynamic initialization, whatever the order of the
// source files; the Array constructor used here must stay constexpr. inline gives all including
// source files the same object.
#define DECLARE_SLICE_VIEW(name, type, base, kind, ...) \
  constinit inline Array<type> name{#name, #type, #kind "(" #base ", " #__VA_ARGS__ ")"};
// Creates one global Array object per entry: 18 concentrations, 16 kinetic rates, 23 derived
// quantities, 73 fluxes, 10 algal planes, 15 hydrodynamic outputs and 6 unit columns, 161 in all.
// The element type of an entry must suit its base array, which is why the unit columns are INTEGER
// while the others are REAL. Column 7 of output_unit_table has no named view. The declaring macro
// is removed right afterwards, but SLICE_VIEWS has to stay defined because slice_views.cpp expands
// it again; a new entry is thereby declared, set and registered without further edits.
SLICE_VIEWS(DECLARE_SLICE_VIEW)
#undef DECLARE_SLICE_VIEW

// Sets all 161 views, in order, onto the arrays of the first allocation block.
void set_slice_views();

// Every slice view, in the order in which they are set.
const std::vector<ArrayBase*>& slice_view_registry();
