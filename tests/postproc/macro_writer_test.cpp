// The six Tecplot macro files, byte for byte, and the units they take over.
#include <string>
#include <vector>

#include "tests/postproc/postproc_fixture.h"
#include "textio/free_form.h"

namespace postproc_test {
namespace {

// Parameters show in test listings by their name.
template <class T>
  requires requires(const T& t) { t.name; }
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the parameter types.
void PrintTo(const T& c, std::ostream* os) {
  *os << c.name;
}

using test_support::read_text_file;
using test_support::write_text_file;

// Ends every line, the last one included, with CR LF; an empty list gives an empty string.
std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The end argument is inserted unpadded after "  end=", so the caller passes the number already
// set to its three columns. Both blank-looking lines hold one space, which the byte comparison
// checks.
std::string animation_macro(const std::string& layout, const std::string& end, const std::string& movie) {
  return crlf_lines({"#!MC700", "$!OPENLAYOUT \"" + layout + "\"", "  altplotfnames= \"cpl.dat\"",
                     "$!READDATASET=\"cpl.dat\"", "  resetstyle=false", " ", " $!animatezones", "   start=1",
                     "  end=" + end, "   createmoviefile=true", "  fname=\"" + movie + "\"", " ", "$!QUIT"});
}

// The data file name goes in twice, as the alternative plot file and as the data set to read. No
// zone count appears here, so these macros are the same for every case.
std::string export_macro(const std::string& layout, const std::string& data, const std::string& graph) {
  return crlf_lines({"#!MC700", "$!OPENLAYOUT \"" + layout + "\"", "  altplotfnames= \"" + data + "\"",
                     "$!READDATASET=\"" + data + "\"", "  resetstyle=false", " ", "$!EXPORTSETUP",
                     "  EXPORTFNAME=\"" + graph + "\"", "  EXPORTFORMAT=RASTERMETAFILE", "$!EXPORT", "  APPEND=NO",
                     " ", "$!QUIT"});
}

struct MacroCase {
  const char* name;
  INTEGER zones;
  const char* end;  // line 9 after '  end='
};

class MacroFiles : public PostprocTest, public testing::WithParamInterface<MacroCase> {};

TEST_P(MacroFiles, AllSixByteForByte) {
  // An earlier run's longer files are overwritten from the start.
  for (const char* name : {"tempcont.mcr", "doxy.mcr", "ldom.mcr", "docomp.mcr", "tempcomp.mcr", "domcomp.mcr"})
    write_text_file(name, std::string(2000, '#'));

  write_plot_macros(GetParam().zones);
  // The export macros still hold their units when the writer returns, so they are closed before
  // the files are read back whole.
  disconnect_all_units();

  EXPECT_EQ(read_text_file("tempcont.mcr"), animation_macro("tempcont.lay", GetParam().end, "temp.rm"));
  EXPECT_EQ(read_text_file("doxy.mcr"), animation_macro("doxy.lay", GetParam().end, "doxy.rm"));
  EXPECT_EQ(read_text_file("ldom.mcr"), animation_macro("ldom.lay", GetParam().end, "ldom.rm"));
  EXPECT_EQ(read_text_file("docomp.mcr"), export_macro("docomp.lay", "pnvdo.dat", "dograph.rm"));
  EXPECT_EQ(read_text_file("tempcomp.mcr"), export_macro("tempcomp.lay", "pnvtemp.dat", "tempgraph.rm"));
  EXPECT_EQ(read_text_file("domcomp.mcr"), export_macro("domcomp.lay", "pnvdom.dat", "domgraph.rm"));
}

// The zone count is right-aligned in three columns: 7 gives "  7" and 25 gives " 25". 1000 needs
// four digits, so the field is filled with asterisks instead.
INSTANTIATE_TEST_SUITE_P(Zones, MacroFiles,
                         testing::Values(MacroCase{"zones_7", 7, "  7"}, MacroCase{"zones_0", 0, "  0"},
                                         MacroCase{"zones_25", 25, " 25"}, MacroCase{"zones_1000", 1000, "***"}),
                         [](const testing::TestParamInfo<MacroCase>& info) { return std::string(info.param.name); });

// The export macros take units 25 and 21 from "pnv95.dat" and "cpl.dat", which
// are closed complete; the animation units are closed after writing.
TEST_F(PostprocTest, MacrosTakeOverObservedAndPlotUnits) {
  write_text_file("pnv95.dat", "1 2 3 4 5 6 7\r\n");
  // Status "old" needs an existing file, hence the write just before; "unknown" lets the next
  // connect create "cpl.dat".
  connect_unit(25, "pnv95.dat", "old");
  connect_unit(21, "cpl.dat", "unknown");
  write_free_form(21, "TITLE =\"Reservoir\"");

  write_plot_macros(3);

  EXPECT_FALSE(unit_connected(35));
  EXPECT_FALSE(unit_connected(45));
  // These checks must come before all units are disconnected, since they look at which file each
  // unit holds after the call.
  EXPECT_EQ(unit_file_name(25), resolve_file_name("docomp.mcr"));
  EXPECT_EQ(unit_file_name(23), resolve_file_name("tempcomp.mcr"));
  EXPECT_EQ(unit_file_name(21), resolve_file_name("domcomp.mcr"));
  disconnect_all_units();
  // The leading space comes from the free-form write, not from the text passed to it.
  EXPECT_EQ(read_text_file("cpl.dat"), " TITLE =\"Reservoir\"\r\n");
  EXPECT_EQ(read_text_file("pnv95.dat"), "1 2 3 4 5 6 7\r\n");
}

}  // namespace
}  // namespace postproc_test
