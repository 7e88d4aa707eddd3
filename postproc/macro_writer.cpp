// The six Tecplot macro files: three animate the zones of "cpl.dat" into a
// movie, three export a comparison graph as a raster metafile.
#include "postproc/record_loop.h"
#include "textio/free_form.h"
#include "textio/record_layout.h"
#include "textio/unit_table.h"

namespace {

const RecordLayout macro_version_layout("('#!MC700')");
// The field width must equal the length of the file name: "tempcont.lay" has 12 characters and
// fits A12, while "doxy.lay" and "ldom.lay" have 8 and use the A8 layout below. A longer name
// would lose its end.
const RecordLayout wide_layout_name_layout("('$!OPENLAYOUT \"',A12,'\"')");
const RecordLayout layout_name_layout("('$!OPENLAYOUT \"',A8,'\"')");
const RecordLayout plot_names_layout("('  altplotfnames= \"cpl.dat\"')");
const RecordLayout plot_data_set_layout("('$!READDATASET=\"cpl.dat\"')");
const RecordLayout reset_style_layout("('  resetstyle=false')");
// Three columns hold a zone count up to 999.
const RecordLayout end_zone_layout("('  end=',I3)");
// Seven characters fit "temp.rm", "doxy.rm" and "ldom.rm" exactly; a longer movie name needs a
// wider field.
const RecordLayout movie_name_layout("('  fname=\"',A7,'\"')");
const RecordLayout quit_layout("('$!QUIT')");
const RecordLayout export_setup_layout("('$!EXPORTSETUP')");
const RecordLayout export_format_layout("('  EXPORTFORMAT=RASTERMETAFILE')");
const RecordLayout export_layout("('$!EXPORT')");
const RecordLayout append_layout("('  APPEND=NO')");

struct AnimationMacro {
  int unit;
  const char* macro_file;
  const char* layout_file;
  const char* movie_file;
  // Refers to one of the shared layouts above, chosen by the length of layout_file.
  const RecordLayout& layout_line;
};

// The file names stand inside the layouts themselves, so each entry owns its four lines and no
// name is passed when they are written.
struct ExportMacro {
  int unit;
  const char* macro_file;
  RecordLayout layout_line;
  RecordLayout plot_names_line;
  RecordLayout data_set_line;
  RecordLayout export_name_line;
};

// Unit 45 can serve two entries because each macro is disconnected before the next one is
// connected.
const AnimationMacro animation_macros[] = {
    {35, "tempcont.mcr", "tempcont.lay", "temp.rm", wide_layout_name_layout},
    {45, "doxy.mcr", "doxy.lay", "doxy.rm", layout_name_layout},
    {45, "ldom.mcr", "ldom.lay", "ldom.rm", layout_name_layout},
};

// The three units must differ, since all three files are connected before the first line is
// written.
const ExportMacro export_macros[] = {
    {25, "docomp.mcr", RecordLayout("('$!OPENLAYOUT \"docomp.lay\"')"),
     RecordLayout("('  altplotfnames= \"pnvdo.dat\"')"), RecordLayout("('$!READDATASET=\"pnvdo.dat\"')"),
     RecordLayout("('  EXPORTFNAME=\"dograph.rm\"')")},
    {23, "tempcomp.mcr", RecordLayout("('$!OPENLAYOUT \"tempcomp.lay\"')"),
     RecordLayout("('  altplotfnames= \"pnvtemp.dat\"')"), RecordLayout("('$!READDATASET=\"pnvtemp.dat\"')"),
     RecordLayout("('  EXPORTFNAME=\"tempgraph.rm\"')")},
    {21, "domcomp.mcr", RecordLayout("('$!OPENLAYOUT \"domcomp.lay\"')"),
     RecordLayout("('  altplotfnames= \"pnvdom.dat\"')"), RecordLayout("('$!READDATASET=\"pnvdom.dat\"')"),
     RecordLayout("('  EXPORTFNAME=\"domgraph.rm\"')")},
};

void write_animation_macro(const AnimationMacro& macro, INTEGER zone_count) {
  // The names travel in blank-padded texts of 12; the fields write only their
  // leading characters, so no padding blank reaches the file.
  const TEXT<12> macro_file_name = macro.macro_file;
  TEXT<12> layout_file_name = macro.layout_file;
  connect_unit(macro.unit, macro_file_name.view(), "unknown");
  write_with_layout(macro.unit, macro_version_layout);
  write_with_layout(macro.unit, macro.layout_line, {out(layout_file_name)});
  write_with_layout(macro.unit, plot_names_layout);
  write_with_layout(macro.unit, plot_data_set_layout);
  write_with_layout(macro.unit, reset_style_layout);
  write_free_form(macro.unit);
  write_free_form(macro.unit, "$!animatezones");
  write_free_form(macro.unit, "  start=1");
  write_with_layout(macro.unit, end_zone_layout, {out(zone_count)});
  write_free_form(macro.unit, "  createmoviefile=true");
  // The same text now takes the movie name, so the $!OPENLAYOUT line has to be written before this
  // point.
  layout_file_name = macro.movie_file;
  write_with_layout(macro.unit, movie_name_layout, {out(layout_file_name)});
  write_free_form(macro.unit);
  write_with_layout(macro.unit, quit_layout);
  // Frees the unit for the next entry of the table, which may use the same number.
  disconnect_unit(macro.unit);
}

// Expects the unit to be connected already and leaves it connected.
void write_export_macro(const ExportMacro& macro) {
  write_with_layout(macro.unit, macro_version_layout);
  write_with_layout(macro.unit, macro.layout_line);
  write_with_layout(macro.unit, macro.plot_names_line);
  write_with_layout(macro.unit, macro.data_set_line);
  write_with_layout(macro.unit, reset_style_layout);
  write_free_form(macro.unit);
  write_with_layout(macro.unit, export_setup_layout);
  write_with_layout(macro.unit, macro.export_name_line);
  write_with_layout(macro.unit, export_format_layout);
  write_with_layout(macro.unit, export_layout);
  write_with_layout(macro.unit, append_layout);
  write_free_form(macro.unit);
  write_with_layout(macro.unit, quit_layout);
}

}  // namespace

// Call this only after the last write to "cpl.dat": unit 21 is also plot_data_unit, and from here
// on it belongs to "domcomp.mcr".
void write_plot_macros(INTEGER zone_count) {
  for (const AnimationMacro& macro : animation_macros) write_animation_macro(macro, zone_count);
  // Taking unit 25 closes "pnv95.dat" and taking unit 21 closes "cpl.dat".
  for (const ExportMacro& macro : export_macros) connect_unit(macro.unit, macro.macro_file, "unknown");
  for (const ExportMacro& macro : export_macros) write_export_macro(macro);
}
