/*
 * Builds the text of a control file for a test case and remembers, for the typed fields, which
 * model variable should receive the value and what that value should look like. A CaseDescription
 * supplies counts and chosen values; the card functions walk through the cards in number order and
 * hand fields to one Builder, which appends text to the current line and records a WrittenField
 * beside it. Expected values are worked out here from the typed text by separate reading rules, so
 * they do not depend on the reader under test. The recorded callbacks look at the model's global
 * variables only when called. The order of use is therefore: describe the case, write the file,
 * let the reader run, then ask mismatched_fields for the differences.
 */
#include "tests/support/case_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "input/card_scalars.h"
#include "state/model_state.h"

namespace {

// Counts in a case may be negative; for sizes and loops a negative count means none.
int at_least_0(int n) { return n < 0 ? 0 : n; }

// ---- value formats shared by expectations and model values ----

std::string shown(INTEGER v) { return std::to_string(v); }
// Nine significant digits are enough to tell two different single-precision values apart, so
// comparing these texts is as strict as comparing the numbers. Fewer digits could hide a small
// reading error.
std::string shown(REAL v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
  return b;
}
// The quotes make trailing blanks visible in a mismatch message. text_read_as builds its
// expectation in the same quoted form, and the two must stay alike.
template <int N>
std::string shown(const Text<N>& t) {
  return "'" + t.str() + "'";
}

// Where a value must land: its name and a way to look at it now.
struct Target {
  // Used only in messages; the comparison goes through the callback alone.
  std::string name;
  // Called after the reader has run, not while the file is being built, so it must fetch the value
  // afresh on each call.
  std::function<std::string()> actual;
};

// The name is passed in by hand because a plain variable, unlike an Array, cannot tell its own
// name.
template <class T>
Target scalar_target(T& v, const char* name) {
  // The variable is captured by reference, so it must outlive the ControlFile that ends up holding
  // this callback.
  return {name, [&v] { return shown(v); }};
}

// Target for element i, counted from 1, of a one-dimensional array. The array may still be
// uncreated at this point, because the reader can only size it after reading the counts; existence
// and bounds are therefore checked inside the callback.
template <class T>
Target element(Array<T>& a, std::int64_t i) {
  // The lambda copies this pointer, not the array, so it sees whatever the reader later creates in
  // the same object.
  Array<T>* p = &a;
  return {std::string(a.name()) + "(" + std::to_string(i) + ")", [p, i]() -> std::string {
            // The texts in angle brackets can equal no expected value, since those are numbers or
            // quoted text. A missing array thus shows up as an ordinary mismatch instead of an
            // invalid access.
            if (!p->exists() || p->rank() != 1) return "<array not created>";
            if (i < 1 || i > p->extent(1)) return "<outside the array>";
            return shown((*p)(i));
          }};
}

// The same for a two-dimensional array, with the indexes in the order the model stores them. That
// order can differ from the order of entity and list position used for override keys.
template <class T>
Target element(Array<T>& a, std::int64_t i, std::int64_t j) {
  Array<T>* p = &a;
  return {std::string(a.name()) + "(" + std::to_string(i) + "," + std::to_string(j) + ")",
          [p, i, j]() -> std::string {
            // An array of another rank is reported as not created, because indexing it with two
            // subscripts would be meaningless.
            if (!p->exists() || p->rank() != 2) return "<array not created>";
            if (i < 1 || i > p->extent(1) || j < 1 || j > p->extent(2)) return "<outside the array>";
            return shown((*p)(i, j));
          }};
}

// ---- the reading rules of a typed field, as the card format states them ----

std::string without_blanks(const std::string& s) {
  // Blanks are dropped wherever they stand, not just at the ends: "1 2" is read as 12.
  std::string r;
  for (char ch : s)
    if (ch != ' ') r += ch;
  return r;
}

// Expected value of an integer field, in the same form as shown(INTEGER) gives.
std::string integer_read_as(const std::string& typed) {
  const std::string s = without_blanks(typed);
  // A blank field counts as zero. strtol would also return 0 here, but the rule is spelled out as
  // it is for reals.
  if (s.empty()) return "0";
  return std::to_string(std::strtol(s.c_str(), nullptr, 10));
}

// Expected value of a real field with a given number of implied decimals. The text is split into
// mantissa and exponent, the exponent is corrected for a missing point, and both are joined again
// for strtof. With 3 decimals "12345" becomes "12345e-3", shown as 12.345; "12.5" contains a point
// and stays 12.5.
std::string real_read_as(const std::string& typed, int decimals) {
  std::string s = without_blanks(typed);
  // This must come before the searches below, which assume at least one character.
  if (s.empty()) return shown(0.0f);
  // The exponent: a letter E, D or Q, or a sign after the first character.
  std::size_t e = s.find_first_of("EeDdQq");
  // The search starts at the second character because a sign in first place belongs to the number:
  // "-5" has no exponent, while "1.5+2" has exponent 2 and means 150.
  if (e == std::string::npos) e = s.find_first_of("+-", 1);
  // When no exponent was found, e is npos and substr returns the whole text.
  const std::string mantissa = s.substr(0, e);
  long exponent = 0;
  if (e != std::string::npos) {
    // A letter is stepped over, but a bare sign is kept so that strtol sees it: "2.5-3" gives
    // exponent -3.
    const std::size_t digits = std::isalpha(static_cast<unsigned char>(s[e])) ? e + 1 : e;
    exponent = std::strtol(s.c_str() + digits, nullptr, 10);
  }
  // Digits without a point: the last `decimals` digits are decimals.
  if (mantissa.find('.') == std::string::npos) exponent -= decimals;
  // The text is rebuilt with a plain "e" because strtof does not accept D or Q as exponent
  // letters: "1D2" is passed on as "1e2".
  return shown(std::strtof((mantissa + "e" + std::to_string(exponent)).c_str(), nullptr));
}

// Text keeps its blanks, unlike numbers. It is cut at the field length or filled with blanks on
// the right, so "ON" typed at the left of a field of 8 is expected as ON followed by six blanks.
std::string text_read_as(const std::string& typed, int length) {
  std::string t = typed.substr(0, std::size_t(length));
  t.resize(std::size_t(length), ' ');
  return "'" + t + "'";
}

// Right-aligns text in a field. Text that is too long loses its right-hand characters, so callers
// must choose a format that fits if the value matters.
std::string fit(std::string s, std::size_t width) {
  if (s.size() > width) s.resize(width);
  while (s.size() < width) s.insert(s.begin(), ' ');
  return s;
}

// Up to 8 characters with a decimal point, a leading blank where it fits.
std::string real_text(REAL v) {
  // Width 7 is tried first, which leaves a leading blank, and within a width the largest number of
  // decimals that fits wins. For 60, six and five decimals take 9 and 8 characters, four take 7,
  // so the field is " 60.0000". Rounding here causes no false mismatch, because the expected value
  // is read back from the typed text and not from v.
  for (std::size_t width : {std::size_t(7), std::size_t(8)})
    for (int d = 6; d >= 1; --d) {
      char b[64];
      std::snprintf(b, sizeof b, "%.*f", d, static_cast<double>(v));
      if (std::strlen(b) <= width) return fit(b, 8);
    }
  {
    char b[64];
    // The point after the digits matters: without one, a field with implied decimals would be
    // scaled down. 1234567 needs 9 characters with one decimal but fits here as "1234567.".
    std::snprintf(b, sizeof b, "%.0f.", static_cast<double>(v));
    if (std::strlen(b) <= 8) return fit(b, 8);
  }
  char b[64];
  // Last resort for numbers too long for the forms above, with two significant digits: 12345678 is
  // typed as "1.2e+07".
  std::snprintf(b, sizeof b, "%.1e", static_cast<double>(v));
  return fit(b, 8);
}

std::string int_text(INTEGER v) { return fit(std::to_string(v), 8); }

// ---- the builder of one control file ----

class Builder {
 public:
  // Only a reference to the case is kept, so the case must live as long as the builder.
  explicit Builder(const CaseDescription& c) : c_(c) {}

  // Ends the work: the last data line is still open and has to be pushed first, then the result is
  // moved out. The builder must not be used for further cards afterwards.
  ControlFile take() {
    finish_line();
    return std::move(out_);
  }

  // Two opening lines that the reader passes over, with text that looks like data.
  void begin_card(int number) {
    // The last line of the previous card is still being held; it has to reach the output before
    // the opening lines of this one.
    finish_line();
    card_ = number;
    // Codes start again with each card and stay distinct between cards because they carry the card
    // number: the first coded integer of card 3 is 300001.
    counter_ = 0;
    char name[8];
    std::snprintf(name, sizeof name, "C%02d", number);
    card_name_ = name;
    // Line numbers count from 1, and this one is the number of the card's first opening line,
    // which is pushed next.
    out_.card_line[card_name_] = int(out_.lines.size()) + 1;
    // The opening lines hold numbers, keywords and list separators on purpose. A reader that is
    // one line off picks up these values and is caught by the comparison, where blank lines might
    // pass as zeros.
    out_.lines.push_back(noise("  7,7.5 -1 ON DOWN " + card_name_ + " opening line, never read 1,2,3"));
    out_.lines.push_back(noise(card_name_ + "     FIELD1  FIELD2   12.5,x  99999999  heading text  ON  1.0E5"));
  }

  // A data line: `label` false for the lines that hold data from column 1.
  void begin_line(bool label = true) {
    // Starting a line closes the one before it, so list and the card functions can start line
    // after line without closing them in between.
    finish_line();
    open_ = true;
    // Counts fields within the line, for messages. It starts again on continuation lines, unlike
    // the list position used for overrides.
    field_ = 0;
    if (label) {
      char b[16];
      // The label always fills 8 columns: four for the card name, cut or padded, and four of
      // misleading characters. C07 gives "C07 9,.x" and C100 gives "C1009,.x". A reader that
      // starts at column 1 instead of 9 therefore reads a wrong value.
      std::snprintf(b, sizeof b, "%-4.4s9,.x", card_name_.c_str());
      line_ = noise(fit(b, 8));
      line_.resize(8, ' ');
    } else {
      // Without a label the first field starts in column 1.
      line_.clear();
    }
  }

  // The one data line of a card with nothing to read: any text may stand in it.
  void ignored_line() {
    // Called for its side effects, closing the previous line and marking a new one open; the label
    // it writes is replaced straight away.
    begin_line();
    line_ = noise("ign-line 1.5.5,abc  xx .. ON  -1,-1  ignored data line  12345678");
    open_ = true;
    // This text already fills the line, so the usual tail is left off. finish_line switches the
    // tail on again for the next line.
    tail_ = false;
    finish_line();
  }

  // Fields. `e` and `f` name the field for overrides and codes: entity (or list
  // element) and field number (or list position).
  void integer(const Target& t, int e, int f, std::optional<INTEGER> value = std::nullopt) {
    // An override wins over the case's value, and that wins over a generated code. The argument of
    // value_or is evaluated even when an override exists, so where no value is given an overridden
    // integer still uses up a running number and the codes after it do not shift.
    std::string typed = override_of(e, f).value_or(value ? int_text(*value) : int_text(integer_code()));
    // The expectation comes from the typed text, so an odd override, for example one with inner
    // blanks, is judged by the reading rules without the test having to state the result.
    put(fit_left(typed, 8), t, integer_read_as(typed));
  }
  void real(const Target& t, int e, int f, std::optional<REAL> value = std::nullopt, int decimals = 0,
            bool implied = false) {
    std::string typed;
    // Unlike in integer and text, the code is generated only when it is needed, so overriding a
    // coded real moves the codes that follow it in the card down by one.
    if (auto o = override_of(e, f)) typed = *o;
    else if (value) typed = real_text(*value);
    else typed = real_code(decimals, implied);
    // The implied decimals must match those the reader uses for this field. They change the result
    // only for text without a decimal point.
    put(fit_left(typed, 8), t, real_read_as(typed, decimals));
  }
  void text(const Target& t, int e, int f, std::optional<std::string> value = std::nullopt) {
    std::string typed = override_of(e, f).value_or(value ? *value : text_code());
    // Cut and padded before both uses, so the columns written and the expected text agree exactly.
    typed = fit_left(typed, 8);
    put(typed, t, text_read_as(typed, 8));
  }
  void name(const Target& t, int e, std::optional<std::string> value = std::nullopt) {
    // A name line holds a single field, so the field part of the override key is always 1 and e
    // alone tells the lines apart.
    std::string typed = override_of(e, 1).value_or(value ? *value : name_code(e));
    // After the 8-column label a name takes columns 9 to 80.
    put(fit_left(typed, 72), t, text_read_as(typed, 72));
  }
  // Eight columns the reader passes over (the tenth-field gap is never needed).
  void skipped_columns(const std::string& text) { line_ += fit_left(noise(text), 8); }

  // A list of n values, nine to a line, each line with its label (or from
  // column 1 when `label` is false); one ignored line when n is 0 and
  // `ignored_when_empty`.
  template <class F>
  void list(int n, F&& value_at, bool label = true, bool ignored_when_empty = true) {
    // Zero and negative counts are treated alike.
    if (n <= 0) {
      if (ignored_when_empty) ignored_line();
      return;
    }
    for (int i = 1; i <= n; ++i) {
      // A new line starts at positions 1, 10, 19 and so on, so 10 values take two lines, the
      // second with one value. A count read wrongly by the reader therefore shifts the cards below
      // only when it crosses a multiple of nine.
      if ((i - 1) % 9 == 0) begin_line(label);
      value_at(i);
    }
    // Closes the last line even if it is only partly filled, so the next list starts on a line of
    // its own.
    finish_line();
  }

  // One line per entity, one ignored line when there are none.
  template <class F>
  void per_entity(int n, F&& fields_of) {
    // The ignored line keeps the card's length at one data line when there are no entities; a
    // reader that skips nothing here would be one line off from then on.
    if (n <= 0) {
      ignored_line();
      return;
    }
    for (int e = 1; e <= n; ++e) {
      begin_line();
      // Entities are numbered from 1. The callback may add fields only; opening and closing the
      // line is done here.
      fields_of(e);
      finish_line();
    }
  }

  const std::string& card_name() const { return card_name_; }
  // Does nothing when no line is open, which is why callers may close a line explicitly and then
  // start a card, which closes again.
  void finish_line() {
    if (!open_) return;
    if (tail_) line_ += noise("  ~tail 9.9,ab 77 ON");  // columns after the last field read
    out_.lines.push_back(line_);
    // Cleared so that the same line cannot be pushed a second time.
    open_ = false;
    tail_ = true;
  }

 private:
  const CaseDescription& c_;
  // Collects the finished lines and the field records together; field records refer to lines by
  // number.
  ControlFile out_;
  int card_ = 0;
  // One running number shared by integer, real and text codes of the card, so neighbouring fields
  // of different kinds also differ.
  int counter_ = 0;
  std::string card_name_;
  // The line under construction; it enters the output only in finish_line.
  std::string line_;
  bool open_ = false;
  bool tail_ = true;
  int field_ = 0;

  // Text in columns the reader passes over; its commas become semicolons when
  // the case asks for lines without commas.
  std::string noise(std::string s) const {
    // Only columns that the reader should skip pass through here. Commas in typed values and
    // overrides are left as they are.
    if (!c_.commas_in_noise)
      for (char& ch : s)
        if (ch == ',') ch = ';';
    return s;
  }

  // Left-aligned counterpart of fit, used to cut or pad typed text to its exact columns. Generated
  // numbers arrive already right-aligned at full width and pass unchanged; a short override stands
  // at the left of the field.
  static std::string fit_left(std::string s, std::size_t width) {
    if (s.size() > width) s.resize(width);
    s.resize(width, ' ');
    return s;
  }

  std::optional<std::string> override_of(int e, int f) const {
    // The key is card, entity and field, for example "C12:2:8" for the eighth field of branch 2.
    // An entry with empty text is still an override and produces a blank field, which is not the
    // same as having no entry.
    const auto it = c_.field_text.find(card_name_ + ":" + std::to_string(e) + ":" + std::to_string(f));
    if (it == c_.field_text.end()) return std::nullopt;
    return it->second;
  }

  // Distinct per field of a card: the card number, then a running number.
  INTEGER integer_code() { return INTEGER(card_ * 100000 + (++counter_ % 100000)); }
  // Builds a distinct real from card and running number. Number 5 on card 142 gives "142.0005".
  // With two implied decimals, number 3 gives "14203", which real_read_as turns into 142.03. The
  // implied form keeps only the last two or three digits of the running number, so it repeats
  // sooner.
  std::string real_code(int decimals, bool implied) {
    const int n = ++counter_ % 10000;
    char b[32];
    if (implied) {
      // The same digits without the point: the field's implied decimals place it.
      std::snprintf(b, sizeof b, "%d%0*d", card_, decimals, n % (decimals == 3 ? 1000 : 100));
    } else {
      std::snprintf(b, sizeof b, "%d.%04d", card_, n);
    }
    return fit(b, 8);
  }
  std::string text_code() {
    char b[16];
    // One letter, three digits for the card and four for the number fill the 8 columns exactly:
    // card 61, number 1 gives "T0610001". Nothing is cut off, so the distinguishing last digits
    // survive.
    std::snprintf(b, sizeof b, "T%03d%04d", card_, ++counter_ % 10000);
    return b;
  }
  // Told apart by card and entity, without the running number: entity 2 of card C153 gets
  // "C153_file_2.npt".
  std::string name_code(int e) {
    char b[80];
    std::snprintf(b, sizeof b, "%s_file_%d.npt", card_name_.c_str(), e);
    return b;
  }

  // The one place where a field enters both the line and the records, which keeps the two in step.
  // The caller must pass text already padded to its full width, or the fields after it would start
  // in the wrong column.
  void put(const std::string& typed, const Target& t, const std::string& expected) {
    ++field_;
    line_ += typed;
    // The current line has not been pushed yet, so its number, counted from 1, is the present
    // number of lines plus one.
    out_.fields.push_back({card_name_, int(out_.lines.size()) + 1, field_, t.name, expected, t.actual});
  }
};

// Both texts are 8 characters wide with the word at the right, so a reader that compares keywords
// has to see exactly these columns.
const char* on_off(bool on) { return on ? "      ON" : "     OFF"; }

// Valid segments for the cards that name segments: branch jb taken round the
// branches of the case (any jb, also one outside them).
const CaseBranch* branch_round(const CaseDescription& c, int jb) {
  // With no branches there is nothing to go round, and the callers fall back to segment 2.
  if (c.branches.empty()) return nullptr;
  const int n = int(c.branches.size());
  // In C++ the remainder of a negative number is negative or zero, so n is added before the second
  // remainder. With 4 branches, jb 5 gives branch 1 and jb 0 gives -1, then 3, which is the index
  // of branch 4.
  return &c.branches[std::size_t((((jb - 1) % n) + n) % n)];
}
INTEGER up_of(const CaseDescription& c, int jb) {
  const CaseBranch* r = branch_round(c, jb);
  return r ? r->upstream_segment : 2;
}
INTEGER down_of(const CaseDescription& c, int jb) {
  const CaseBranch* r = branch_round(c, jb);
  return r ? r->downstream_segment : 2;
}
const CaseBranch& branch_of(const CaseDescription& c, int jb) {
  // Unlike branch_round, a number outside the case gives a branch with default values and does not
  // wrap. It is static because a reference to it is returned.
  static const CaseBranch none{};
  return jb >= 1 && jb <= int(c.branches.size()) ? c.branches[std::size_t(jb - 1)] : none;
}
const CaseWaterbody& waterbody_of(const CaseDescription& c, int jw) {
  // Lets a case state more waterbodies than it describes; the others are typed with default
  // values.
  static const CaseWaterbody none{};
  return jw >= 1 && jw <= int(c.waterbodies.size()) ? c.waterbodies[std::size_t(jw - 1)] : none;
}

// ---- the cards ----

void title_and_dimension_cards(Builder& b, const CaseDescription& c) {
  b.begin_card(1);
  // Card C01 has a third opening line.
  b.begin_line();
  // Written through the data-line functions but without a recorded field, since nothing should be
  // stored from it.
  b.skipped_columns("third");
  b.finish_line();
  for (int k = 1; k <= 10; ++k) {
    b.begin_line();
    // Ten title lines are always written. Those the case does not supply get a numbered text, and
    // titles beyond the tenth are ignored.
    const std::string t = k <= int(c.title.size()) ? c.title[std::size_t(k - 1)] : "title line " + std::to_string(k);
    b.name(element(title_lines, k), k, t);
    b.finish_line();
  }
  b.begin_card(2);
  b.begin_line();
  // The counts on these cards are typed from the case and not coded, because the same numbers
  // decide below how many lines the later cards take. An override of one of them changes what the
  // reader is told but not the lines that are written.
  b.integer(scalar_target(waterbody_count, "waterbody_count"), 1, 1, c.waterbody_count);
  b.integer(scalar_target(branch_count, "branch_count"), 1, 2, c.branch_count);
  b.integer(scalar_target(segment_count, "segment_count"), 1, 3, c.segment_count);
  b.integer(scalar_target(layer_count, "layer_count"), 1, 4, c.layer_count);
  b.begin_card(3);
  b.begin_line();
  b.integer(scalar_target(tributary_count, "tributary_count"), 1, 1, c.tributary_count);
  b.integer(scalar_target(branch_structure_max, "branch_structure_max"), 1, 2, c.branch_structure_max);
  b.integer(scalar_target(interior_barrier_count, "interior_barrier_count"), 1, 3, c.interior_barrier_count);
  b.integer(scalar_target(withdrawal_count, "withdrawal_count"), 1, 4, c.withdrawal_count);
  b.integer(scalar_target(connection_a_count, "connection_a_count"), 1, 5, c.connection_a_count);
  b.integer(scalar_target(connection_b_count, "connection_b_count"), 1, 6, c.connection_b_count);
  b.integer(scalar_target(connection_c_count, "connection_c_count"), 1, 7, c.connection_c_count);
  b.integer(scalar_target(connection_d_count, "connection_d_count"), 1, 8, c.connection_d_count);
  b.begin_card(4);
  b.begin_line();
  b.integer(scalar_target(generic_constituent_count, "generic_constituent_count"), 1, 1, c.generic_constituent_count);
  b.integer(scalar_target(suspended_solids_count, "suspended_solids_count"), 1, 2, c.suspended_solids_count);
  b.integer(scalar_target(algal_group_count, "algal_group_count"), 1, 3, c.algal_group_count);
  b.integer(scalar_target(epiphyton_group_count, "epiphyton_group_count"), 1, 4, c.epiphyton_group_count);
  b.integer(scalar_target(cbod_group_count, "cbod_group_count"), 1, 5, c.cbod_group_count);
  b.begin_card(5);
  b.begin_line();
  b.integer(scalar_target(output_date_max, "output_date_max"), 1, 1, c.output_date_max);
}

void time_and_branch_cards(Builder& b, const CaseDescription& c) {
  const int W = c.waterbody_count, B = c.branch_count;
  b.begin_card(6);
  b.begin_line();
  b.real(scalar_target(start_day, "start_day"), 1, 1, c.start_day);
  b.real(scalar_target(end_day, "end_day"), 1, 2, c.end_day);
  b.integer(scalar_target(year, "year"), 1, 3, c.year);

  b.begin_card(7);
  b.begin_line();
  b.integer(scalar_target(time_step_count, "time_step_count"), 1, 1, c.time_step_count);
  b.real(scalar_target(card07_value, "card07_value"), 1, 2);
  b.skipped_columns("  1.5e3");  // the layout's further F8.0 fields receive nothing
  b.skipped_columns("abc,def");

  // The order of the tables is the order of the cards: C08, C09 and C10.
  Array<REAL>* schedule[] = {&time_step_day, &time_step_max, &time_step_fraction};
  for (int k = 0; k < 3; ++k) {
    b.begin_card(8 + k);
    b.list(c.time_step_count, [&](int i) { b.real(element(*schedule[k], i), i, 1); });
  }

  b.begin_card(11);
  b.per_entity(W, [&](int jw) {
    b.text(element(c11_switch_1, jw), jw, 1);
    b.text(element(c11_switch_2, jw), jw, 2);
  });

  b.begin_card(12);
  b.per_entity(B, [&](int jb) {
    // Typed from the case because segment numbers and links have to form a usable grid; distinct
    // codes would point outside it.
    const CaseBranch& r = branch_of(c, jb);
    b.integer(element(branch_upstream_segment, jb), jb, 1, r.upstream_segment);
    b.integer(element(branch_downstream_segment, jb), jb, 2, r.downstream_segment);
    b.integer(element(branch_upstream_head_segment, jb), jb, 3, r.upstream_head_segment);
    b.integer(element(branch_downstream_head_segment, jb), jb, 4, r.downstream_head_segment);
    b.integer(element(branch_card_field5, jb), jb, 5, r.field5);
    b.integer(element(branch_card_field6, jb), jb, 6, r.field6);
    b.integer(element(branch_min_active_layers, jb), jb, 7, r.min_active_layers);
    // This field has three implied decimals. The generated text contains a point, so they matter
    // only for an override: "5" would be read as 0.005.
    b.real(element(branch_slope, jb), jb, 8, r.slope, 3);
  });

  b.begin_card(13);
  b.per_entity(W, [&](int jw) {
    const CaseWaterbody& r = waterbody_of(c, jw);
    b.real(element(c13_value_1, jw), jw, 1);
    b.real(element(c13_value_2, jw), jw, 2);
    b.real(element(waterbody_bottom_elevation, jw), jw, 3, r.bottom_elevation);
    // The branch range comes from lay_out_grid unless the case sets it itself.
    b.integer(element(waterbody_first_branch, jw), jw, 4, r.first_branch);
    b.integer(element(waterbody_last_branch, jw), jw, 5, r.last_branch);
    b.integer(element(waterbody_start_branch, jw), jw, 6, r.start_branch);
  });

  b.begin_card(14);
  b.per_entity(W, [&](int jw) {
    b.real(element(c14_value, jw), jw, 1);
    b.real(element(c14_value_2, jw), jw, 2);
    b.text(element(fresh_salt_keyword, jw), jw, 3);
  });

  b.begin_card(15);
  // Position in the table gives the field number, so the order of the entries is the column order
  // of the card. The tables of pointers below follow the same rule.
  Array<TEXT<8>>* c15[] = {&c15_switch_1, &c15_switch_2, &c15_switch_3, &c15_switch_4, &c15_switch_5, &c15_switch_6};
  b.per_entity(W, [&](int jw) {
    for (int f = 1; f <= 6; ++f) b.text(element(*c15[f - 1], jw), jw, f);
  });

  b.begin_card(16);
  Array<TEXT<8>>* c16[] = {&c16_switch_1, &c16_switch_2, &c16_switch_3, &c16_switch_4};
  b.per_entity(W, [&](int jw) {
    for (int f = 1; f <= 4; ++f) b.text(element(*c16[f - 1], jw), jw, f);
  });

  b.begin_card(17);
  Array<TEXT<8>>* c17[] = {&c17_switch_1, &c17_switch_2, &c17_switch_3};
  b.per_entity(B, [&](int jb) {
    for (int f = 1; f <= 3; ++f) b.text(element(*c17[f - 1], jb), jb, f);
  });

  b.begin_card(18);
  Array<TEXT<8>>* c18t[] = {&term_keyword, &c18_switch_2, &c18_switch_3, &c18_switch_4, &c18_switch_5};
  Array<REAL>* c18v[] = {&c18_value_1, &c18_value_2, &c18_value_3, &c18_value_4};
  b.per_entity(W, [&](int jw) {
    for (int f = 1; f <= 5; ++f) b.text(element(*c18t[f - 1], jw), jw, f);
    // Fields 6 to 9 take entries 0 to 3. The ninth field ends at column 80, directly followed by
    // the tail.
    for (int f = 6; f <= 9; ++f) b.real(element(*c18v[f - 6], jw), jw, f);
  });

  b.begin_card(19);
  Array<REAL>* c19v[] = {&c19_value_1, &c19_value_2, &c19_value_3, &c19_value_4, &c19_value_5, &c19_value_6};
  b.per_entity(W, [&](int jw) {
    b.text(element(c19_switch, jw), jw, 1);
    b.text(element(detail_keyword, jw), jw, 2);
    for (int f = 3; f <= 8; ++f) b.real(element(*c19v[f - 3], jw), jw, f);
  });

  b.begin_card(20);
  b.per_entity(W, [&](int jw) {
    b.text(element(upwind_ultimate_keyword, jw), jw, 1);
    b.real(element(c20_value, jw), jw, 2);
  });

  b.begin_card(21);
  Array<REAL>* c21v[] = {&c21_value_1, &c21_value_2, &c21_value_3, &c21_value_4, &c21_value_5, &c21_value_6};
  b.per_entity(W, [&](int jw) {
    for (int f = 1; f <= 6; ++f) b.real(element(*c21v[f - 1], jw), jw, f);
    b.text(element(mann_keyword, jw), jw, 7);
  });

  b.begin_card(22);
  b.per_entity(W, [&](int jw) {
    b.text(element(c22_keyword, jw), jw, 1);
    b.text(element(imp_keyword, jw), jw, 2);
    b.real(element(c22_value, jw), jw, 3);
  });
}

// Fields of the connection cards that share a form: keyword, two reals, two integers.
void keyword_two_reals_two_integers(Builder& b, int j, Array<TEXT<8>>& k, Array<REAL>& v1, Array<REAL>& v2,
                                    Array<INTEGER>& i1, Array<INTEGER>& i2) {
  // The caller has opened the line; this adds five fields and leaves closing it to per_entity.
  b.text(element(k, j), j, 1);
  b.real(element(v1, j), j, 2);
  b.real(element(v2, j), j, 3);
  b.integer(element(i1, j), j, 4);
  b.integer(element(i2, j), j, 5);
}
// Same contract as the helper above, with the integer in second place.
void keyword_integer_three_reals(Builder& b, int j, Array<TEXT<8>>& k, Array<INTEGER>& i, Array<REAL>& v1,
                                 Array<REAL>& v2, Array<REAL>& v3) {
  b.text(element(k, j), j, 1);
  b.integer(element(i, j), j, 2);
  b.real(element(v1, j), j, 3);
  b.real(element(v2, j), j, 4);
  b.real(element(v3, j), j, 5);
}

void structure_and_connection_cards(Builder& b, const CaseDescription& c) {
  const int B = c.branch_count;
  b.begin_card(23);
  b.per_entity(B, [&](int jb) {
    // These counts decide the length of the next six cards, which take them from the same
    // branch_of call.
    b.integer(element(branch_structure_count, jb), jb, 1, branch_of(c, jb).structure_count);
  });

  // Cards C24 to C29: per branch, that branch's structures, nine a line.
  for (int card = 24; card <= 29; ++card) {
    b.begin_card(card);
    // The opening lines are written once per card, while each branch begins a new line. A branch
    // without structures still takes one ignored line.
    for (int jb = 1; jb <= at_least_0(B); ++jb) {
      const int n = branch_of(c, jb).structure_count;
      // The arrays are indexed by structure, then branch, but override keys go by branch, then
      // structure: "C24:2:1" is the first structure of branch 2.
      b.list(n, [&](int i) {
        switch (card) {
          case 24: b.text(element(branch_structure_switch, i, jb), jb, i); break;
          case 25: b.integer(element(branch_structure_c25_input, i, jb), jb, i); break;
          case 26: b.integer(element(branch_structure_c26_input, i, jb), jb, i); break;
          case 27: b.text(element(branch_structure_keyword_input, i, jb), jb, i); break;
          case 28: b.real(element(branch_structure_c28_input, i, jb), jb, i); break;
          default: b.real(element(branch_structure_c29_input, i, jb), jb, i); break;
        }
      });
    }
  }

  // A connection j joins the downstream end of one branch to the start of the next.
  const auto connection_ends = [&](int j, Array<INTEGER>& up, Array<INTEGER>& down) {
    // The branch numbers wrap, so any number of connections gets existing segments. With two
    // branches, connection 2 runs from the end of branch 2 to the start of branch 1.
    b.integer(element(up, j), j, 1, down_of(c, j));
    b.integer(element(down, j), j, 2, up_of(c, j + 1));
  };

  b.begin_card(30);
  Array<REAL>* c30v[] = {&connection_c_value_1, &connection_c_value_2, &connection_c_value_3,
                         &connection_c_value_4, &connection_c_value_5, &connection_c_value_6};
  b.per_entity(c.connection_c_count, [&](int j) {
    connection_ends(j, connection_c_upstream_segment, connection_c_downstream_segment);
    // Fields 1 and 2 were written by connection_ends, so the value tables start at field 3.
    for (int f = 3; f <= 8; ++f) b.real(element(*c30v[f - 3], j), j, f);
    b.text(element(connection_c_down_keyword, j), j, 9);
  });
  b.begin_card(31);
  b.per_entity(c.connection_c_count, [&](int j) {
    keyword_two_reals_two_integers(b, j, connection_c_c31_keyword, connection_c_c31_value_1, connection_c_c31_value_2,
                                   connection_c_c31_integer_1, connection_c_c31_integer_2);
  });
  b.begin_card(32);
  b.per_entity(c.connection_c_count, [&](int j) {
    keyword_two_reals_two_integers(b, j, connection_c_c32_keyword, connection_c_c32_value_1, connection_c_c32_value_2,
                                   connection_c_c32_integer_1, connection_c_c32_integer_2);
  });

  b.begin_card(33);
  Array<REAL>* c33v[] = {&connection_b_value_1, &connection_b_value_2, &connection_b_value_3, &connection_b_value_4,
                         &connection_b_value_5};
  b.per_entity(c.connection_b_count, [&](int j) {
    connection_ends(j, connection_b_upstream_segment, connection_b_downstream_segment);
    for (int f = 3; f <= 7; ++f) b.real(element(*c33v[f - 3], j), j, f);
    b.text(element(connection_b_down_keyword, j), j, 8);
  });
  b.begin_card(34);
  b.per_entity(c.connection_b_count, [&](int j) {
    keyword_two_reals_two_integers(b, j, connection_b_c34_keyword, connection_b_c34_value_1, connection_b_c34_value_2,
                                   connection_b_c34_integer_1, connection_b_c34_integer_2);
  });
  b.begin_card(35);
  b.per_entity(c.connection_b_count, [&](int j) {
    keyword_two_reals_two_integers(b, j, connection_b_c35_keyword, connection_b_c35_value_1, connection_b_c35_value_2,
                                   connection_b_c35_integer_1, connection_b_c35_integer_2);
  });
  b.begin_card(36);
  b.per_entity(c.connection_b_count, [&](int j) {
    keyword_integer_three_reals(b, j, connection_b_c36_keyword, connection_b_c36_integer, connection_b_c36_value_1,
                                connection_b_c36_value_2, connection_b_c36_value_3);
  });

  b.begin_card(37);
  Array<REAL>* c37v[] = {&connection_a_value_1, &connection_a_value_2, &connection_a_value_3, &connection_a_value_4,
                         &connection_a_value_5, &connection_a_value_6, &connection_a_value_7};
  b.per_entity(c.connection_a_count, [&](int j) {
    connection_ends(j, connection_a_upstream_segment, connection_a_downstream_segment);
    // Seven values here push the keyword into a tenth field, beyond the nine that fill a line of
    // 80 columns.
    for (int f = 3; f <= 9; ++f) b.real(element(*c37v[f - 3], j), j, f);
    b.text(element(connection_a_down_keyword, j), j, 10);  // columns 81 to 88
  });
  b.begin_card(38);
  b.per_entity(c.connection_a_count, [&](int j) {
    b.real(element(connection_a_c38_value_1, j), j, 1);
    b.real(element(connection_a_c38_value_2, j), j, 2);
    b.real(element(connection_a_c38_value_3, j), j, 3);
    b.real(element(connection_a_c38_value_4, j), j, 4);
    b.text(element(connection_a_c38_keyword, j), j, 5);
  });
  b.begin_card(39);
  b.per_entity(c.connection_a_count, [&](int j) {
    keyword_two_reals_two_integers(b, j, connection_a_c39_keyword, connection_a_c39_value_1, connection_a_c39_value_2,
                                   connection_a_c39_integer_1, connection_a_c39_integer_2);
  });
  b.begin_card(40);
  b.per_entity(c.connection_a_count, [&](int j) {
    keyword_two_reals_two_integers(b, j, connection_a_c40_keyword, connection_a_c40_value_1, connection_a_c40_value_2,
                                   connection_a_c40_integer_1, connection_a_c40_integer_2);
  });
  b.begin_card(41);
  b.per_entity(c.connection_a_count, [&](int j) {
    keyword_integer_three_reals(b, j, connection_a_c41_keyword, connection_a_c41_integer, connection_a_c41_value_1,
                                connection_a_c41_value_2, connection_a_c41_value_3);
  });

  b.begin_card(42);
  Array<REAL>* c42v[] = {&connection_d_value_1, &connection_d_value_2, &connection_d_value_3,
                         &connection_d_value_4, &connection_d_value_5, &connection_d_value_6};
  b.per_entity(c.connection_d_count, [&](int j) {
    connection_ends(j, connection_d_upstream_segment, connection_d_downstream_segment);
    for (int f = 3; f <= 8; ++f) b.real(element(*c42v[f - 3], j), j, f);
    b.text(element(connection_d_down_keyword, j), j, 9);
  });
  b.begin_card(43);
  b.per_entity(c.connection_d_count, [&](int j) {
    keyword_two_reals_two_integers(b, j, connection_d_c43_keyword, connection_d_c43_value_1, connection_d_c43_value_2,
                                   connection_d_c43_integer_1, connection_d_c43_integer_2);
  });
}

void barrier_withdrawal_tributary_cards(Builder& b, const CaseDescription& c) {
  const int L = c.layer_count;
  b.begin_card(44);
  // One segment after the start of a branch, with branches taken round. In these lists of one
  // value per entity the position is the entity part of the override key and the field part is 1:
  // "C44:3:1" is the third barrier.
  b.list(c.interior_barrier_count, [&](int j) { b.integer(element(interior_barrier_segment, j), j, 1, up_of(c, j) + 1); });
  b.begin_card(45);
  // Layer 2 for all barriers, a fixed value that fits the bottom layer on the next card.
  b.list(c.interior_barrier_count, [&](int j) { b.integer(element(interior_barrier_top_layer, j), j, 1, 2); });
  b.begin_card(46);
  // The last layer but one, for example 11 of 12. The lower limit of 2 keeps the bottom from lying
  // above the top layer typed on card C45.
  b.list(c.interior_barrier_count,
         [&](int j) { b.integer(element(interior_barrier_bottom_layer, j), j, 1, std::max(2, L - 1)); });

  b.begin_card(47);
  b.list(c.withdrawal_count, [&](int j) { b.text(element(withdrawal_switch, j), j, 1); });
  b.begin_card(48);
  // Withdrawals are put at the downstream end of the branches, tributaries on card C54 at the
  // upstream end, so the two segment lists cannot be confused unnoticed.
  b.list(c.withdrawal_count, [&](int j) { b.integer(element(withdrawal_segment, j), j, 1, down_of(c, j)); });
  b.begin_card(49);
  b.list(c.withdrawal_count, [&](int j) { b.real(element(withdrawal_c49_value, j), j, 1); });
  b.begin_card(50);
  b.list(c.withdrawal_count, [&](int j) { b.integer(element(withdrawal_c50_integer, j), j, 1); });
  b.begin_card(51);
  b.list(c.withdrawal_count, [&](int j) { b.integer(element(withdrawal_c51_integer, j), j, 1); });

  b.begin_card(52);
  b.list(c.tributary_count, [&](int j) { b.text(element(specify_density_keyword, j), j, 1); });
  b.begin_card(53);
  b.list(c.tributary_count, [&](int j) { b.text(element(tributary_switch, j), j, 1); });
  b.begin_card(54);
  b.list(c.tributary_count, [&](int j) { b.integer(element(tributary_segment, j), j, 1, up_of(c, j)); });
  b.begin_card(55);
  b.list(c.tributary_count, [&](int j) { b.real(element(tributary_c55_value, j), j, 1); });
  b.begin_card(56);
  b.list(c.tributary_count, [&](int j) { b.real(element(tributary_c56_value, j), j, 1); });

  b.begin_card(57);
  b.per_entity(c.branch_count, [&](int jb) { b.text(element(branch_c57_switch, jb), jb, 1); });

  b.begin_card(58);
  b.begin_line();
  b.integer(scalar_target(c58_value_1, "c58_value_1"), 1, 1);
  b.integer(scalar_target(c58_value_2, "c58_value_2"), 1, 2);
  b.integer(scalar_target(c58_value_3, "c58_value_3"), 1, 3);
  // Branch and layer come from the case because they must exist in the grid; the neighbouring
  // integers are plain codes.
  b.integer(scalar_target(c58_branch, "c58_branch"), 1, 4, c.c58_branch);
  b.integer(scalar_target(c58_value_5, "c58_value_5"), 1, 5);
  b.integer(scalar_target(c58_layer, "c58_layer"), 1, 6, c.c58_layer);
  b.skipped_columns("  9999.9");  // fields 7 to 9 receive nothing
  b.skipped_columns("xyz");
}

// Describes one output group by its first card and the tables that its cards fill. The cards of a
// group follow one another: header, dates, date values and, where there is one, an integer list. A
// group with an integer list takes four cards, the others three.
struct GroupTables {
  int header_card;
  Array<TEXT<8>>* switch_field;
  Array<INTEGER>* date_count;
  // Null means that the header line has no third field. It must be null exactly when integer_list
  // is null, since the count typed here is the length of that list.
  Array<INTEGER>* second_count;  // groups 1, 3 and 4
  Array<REAL>* dates;
  Array<REAL>* date_values;
  Array<INTEGER>* integer_list;  // groups 1, 3 and 4
};

void output_control_cards(Builder& b, const CaseDescription& c) {
  const int W = c.waterbody_count;
  b.begin_card(59);
  b.begin_line();
  b.text(scalar_target(selector_option, "selector_option"), 1, 1);

  // Card C60: per hydrodynamic quantity, one option per waterbody.
  b.begin_card(60);
  // The waterbodies of each quantity start on a new line, even when the line before has room left.
  for (int jh = 1; jh <= hydro_output_count; ++jh)
    b.list(W, [&](int jw) { b.text(element(hydro_output_option, jh, jw), jh, jw); });

  // Ordered by group number, because the index also selects the date count and the contour group
  // below. The card numbers must leave no gap: 61 to 64, 65 to 67, 68 to 71, 72 to 75, 76 to 78,
  // 79 to 81 and 82 to 84.
  const GroupTables groups[output_group_count] = {
      {61, &output_group_1_switch, &output_group_1_date_count, &output_group_1_segment_count, &output_group_1_dates,
       &output_group_1_date_values, &output_group_1_segments},
      {65, &output_group_2_switch, &output_group_2_date_count, nullptr, &output_group_2_dates,
       &output_group_2_date_values, nullptr},
      {68, &output_group_3_switch, &output_group_3_date_count, &output_group_3_item_count, &output_group_3_dates,
       &output_group_3_date_values, &output_group_3_items},
      {72, &output_group_4_switch, &output_group_4_date_count, &output_group_4_item_count, &output_group_4_dates,
       &output_group_4_date_values, &output_group_4_items},
      {76, &output_group_5_switch, &output_group_5_date_count, nullptr, &output_group_5_dates,
       &output_group_5_date_values, nullptr},
      {79, &contour_output_switch, &contour_date_count, nullptr, &contour_dates, &contour_date_values, nullptr},
      {82, &output_group_7_file_format, &output_group_7_date_count, nullptr, &output_group_7_dates,
       &output_group_7_date_values, nullptr},
  };
  for (int g = 0; g < output_group_count; ++g) {
    const GroupTables& t = groups[g];
    // Used only for groups that have a second count, with indexes 0, 2 and 3, so the last
    // alternative stands for group 4. Header and list both take the count from here and so cannot
    // disagree.
    const auto second_count_of = [&](const CaseWaterbody& r) {
      return g == 0 ? r.group1_segment_count : g == 2 ? r.group3_item_count : r.group4_item_count;
    };
    b.begin_card(t.header_card);
    b.per_entity(W, [&](int jw) {
      const CaseWaterbody& r = waterbody_of(c, jw);
      // g counts from 0, the group constant from 1. The contour switch is set by the case, while
      // the other groups get a distinct code in this field.
      if (g + 1 == contour_output_group) b.text(element(*t.switch_field, jw), jw, 1, on_off(r.contour_on));
      else b.text(element(*t.switch_field, jw), jw, 1);
      b.integer(element(*t.date_count, jw), jw, 2, r.date_count[g]);
      if (t.second_count) b.integer(element(*t.second_count, jw), jw, 3, second_count_of(r));
    });
    // Raised before each further card: for the first group 61 becomes 62 for the dates, 63 for the
    // date values and 64 for the segments.
    int card = t.header_card;
    for (Array<REAL>* dates : {t.dates, t.date_values}) {
      b.begin_card(++card);
      for (int jw = 1; jw <= at_least_0(W); ++jw)
        b.list(waterbody_of(c, jw).date_count[g], [&](int i) { b.real(element(*dates, i, jw), jw, i); });
    }
    if (t.integer_list) {
      b.begin_card(++card);
      for (int jw = 1; jw <= at_least_0(W); ++jw) {
        const CaseWaterbody& r = waterbody_of(c, jw);
        const int first_segment = up_of(c, r.first_branch);
        // At least 1, because it is the divisor of the remainder below and a case may contain a
        // branch whose end lies before its start.
        const int length = std::max(1, down_of(c, r.first_branch) - first_segment + 1);
        // For group 1 the segments repeat when the list is longer than the branch. With segments 2
        // to 8 the length is 7, so a list of 10 reads 2 to 8 and then 2, 3, 4. Groups 3 and 4 get
        // plain codes.
        b.list(second_count_of(r), [&](int i) {
          if (g == 0)  // the segments of the waterbody's first branch, in turn
            b.integer(element(*t.integer_list, i, jw), jw, i, first_segment + (i - 1) % length);
          else
            b.integer(element(*t.integer_list, i, jw), jw, i);
        });
      }
    }
  }

  b.begin_card(85);
  b.begin_line();
  b.text(scalar_target(card85_switch, "card85_switch"), 1, 1);
  // The two counts fix the length of the four cards that follow: dates for C86 and C87, items for
  // C88 and C89.
  b.integer(scalar_target(card85_date_count, "card85_date_count"), 1, 2, c.card85_date_count);
  b.integer(scalar_target(card85_item_count, "card85_item_count"), 1, 3, c.card85_item_count);
  b.begin_card(86);
  b.list(c.card85_date_count, [&](int i) { b.real(element(card85_dates, i), i, 1); });
  b.begin_card(87);
  b.list(c.card85_date_count, [&](int i) { b.real(element(card85_date_values, i), i, 1); });
  b.begin_card(88);
  b.list(c.card85_item_count, [&](int i) { b.integer(element(card85_items, i), i, 1); });
  b.begin_card(89);
  b.list(c.card85_item_count, [&](int i) { b.real(element(card85_item_values, i), i, 1); });

  b.begin_card(90);
  b.begin_line();
  b.text(scalar_target(card90_switch, "card90_switch"), 1, 1);
  b.integer(scalar_target(card90_date_count, "card90_date_count"), 1, 2, c.card90_date_count);
  b.integer(scalar_target(card90_item_count, "card90_item_count"), 1, 3, c.card90_item_count);
  b.begin_card(91);
  b.list(c.card90_date_count, [&](int i) { b.real(element(card90_dates, i), i, 1); });
  b.begin_card(92);
  b.list(c.card90_date_count, [&](int i) { b.real(element(card90_date_values, i), i, 1); });
  b.begin_card(93);
  b.list(c.card90_item_count, [&](int i) { b.integer(element(card90_items, i), i, 1); });

  b.begin_card(94);
  b.begin_line();
  b.text(scalar_target(restart_card_switch, "restart_card_switch"), 1, 1);
  b.integer(scalar_target(restart_date_count, "restart_date_count"), 1, 2, c.restart_date_count);
  // Typed as ON or OFF from the case, because the choice matters to whoever uses the values
  // afterwards; the switch in field 1 is only a code.
  b.text(scalar_target(restart_in_option, "restart_in_option"), 1, 3, on_off(c.restart_on));
  b.begin_card(95);
  b.list(c.restart_date_count, [&](int i) { b.real(element(restart_dates, i), i, 1); });
  b.begin_card(96);
  b.list(c.restart_date_count, [&](int i) { b.real(element(restart_date_values, i), i, 1); });

  b.begin_card(97);
  b.begin_line();
  b.text(scalar_target(constituents_option, "constituents_option"), 1, 1, on_off(c.constituents_on));
  b.text(scalar_target(algal_group_option, "algal_group_option"), 1, 2);
  b.integer(scalar_target(card97_integer, "card97_integer"), 1, 3);
}

void constituent_cards(Builder& b, const CaseDescription& c) {
  const int W = c.waterbody_count, B = c.branch_count, T = c.tributary_count;
  // Constituents are numbered from 1 to this count on the cards below, and its parts come from the
  // counts typed on card C04.
  const int NC = c.constituent_count();

  // Card C98: data from column 1, no label.
  b.begin_card(98);
  if (NC <= 0) {
    b.ignored_line();
  } else {
    for (int jc = 1; jc <= NC; ++jc) {
      // With no label the short name stands in columns 1 to 8 and the option in 9 to 16.
      b.begin_line(false);
      b.text(element(constituent_short_name, jc), jc, 1);
      b.text(element(constituent_active_option, jc), jc, 2, on_off(c.constituent_is_active(jc)));
      b.finish_line();
    }
  }

  // Card C99: name in columns 1 to 8, options after it, continuation lines from column 1.
  b.begin_card(99);
  for (int jd = 1; jd <= derived_quantity_count; ++jd) {
    b.begin_line(false);
    // The name uses field number 0 in override keys so that the options can keep the waterbody
    // number as theirs: "C99:3:0" is the name and "C99:3:1" the first option.
    b.text(element(derived_short_name, jd), jd, 0);
    for (int jw = 1; jw <= W; ++jw) {
      // The first line holds the name and nine options, so waterbody 10 starts a new line in
      // column 1. list cannot be used here because it would begin a line of its own after the
      // name.
      if (jw > 1 && (jw - 1) % 9 == 0) b.begin_line(false);
      b.text(element(derived_output_option, jd, jw), jd, jw);
    }
    b.finish_line();
  }

  b.begin_card(100);
  for (int jf = 1; jf <= derived_flux_count; ++jf)
    b.list(W, [&](int jw) { b.text(element(flux_output_option, jf, jw), jf, jw); });

  b.begin_card(101);
  // One list per constituent; with more than nine waterbodies each constituent takes several
  // lines.
  for (int jc = 1; jc <= NC; ++jc)
    b.list(W, [&](int jw) { b.real(element(constituent_waterbody_value, jc, jw), jc, jw); });

  b.begin_card(102);
  for (int jc = 1; jc <= NC; ++jc)
    b.list(W, [&](int jw) {
      b.text(element(constituent_output_switch, jc, jw), jc, jw, on_off(c.constituent_output_is_on(jc)));
    });

  // The four cards have the same layout and differ in the table and in whether the list runs over
  // branches or tributaries.
  const struct {
    int card;
    Array<TEXT<8>>* table;
    int count;
  } options[] = {{103, &branch_constituent_option_a, B},
                 {104, &tributary_constituent_option, T},
                 {105, &branch_constituent_option_b, B},
                 {106, &branch_constituent_option_c, B}};
  // An empty list still writes its ignored line for each constituent. Without tributaries, card
  // C104 therefore has as many ignored lines as there are constituents, not just one.
  for (const auto& o : options) {
    b.begin_card(o.card);
    for (int jc = 1; jc <= NC; ++jc)
      b.list(o.count, [&](int j) { b.text(element(*o.table, jc, j), jc, j); });
  }
}

// Per-entity card of REAL fields only, one table per field.
void reals_per_entity(Builder& b, int card, int n, std::initializer_list<Array<REAL>*> tables) {
  b.begin_card(card);
  b.per_entity(n, [&](int e) {
    // The position in the table list is the field number, so the callers must name the tables in
    // column order.
    int f = 0;
    for (Array<REAL>* t : tables) {
      ++f;
      b.real(element(*t, e), e, f);
    }
  });
}

void parameter_cards(Builder& b, const CaseDescription& c) {
  const int W = c.waterbody_count, AG = c.algal_group_count, EG = c.epiphyton_group_count;
  const int GC = c.generic_constituent_count, SS = c.suspended_solids_count, CB = c.cbod_group_count;

  b.begin_card(107);
  b.per_entity(W, [&](int jw) {
    b.real(element(c107_parameter_1, jw), jw, 1);
    b.real(element(c107_parameter_2, jw), jw, 2);
    b.real(element(c107_parameter_3, jw), jw, 3);
    b.real(element(c107_parameter_4, jw), jw, 4);
    b.text(element(c107_switch_5, jw), jw, 5);
    b.text(element(c107_switch_6, jw), jw, 6);
  });
  b.begin_card(108);
  // One value per group, written nine to a line, unlike the next cards, which give each group its
  // own line.
  b.list(AG, [&](int j) { b.real(element(algal_group_parameter_01, j), j, 1); });
  reals_per_entity(b, 109, GC,
                   {&generic_constituent_parameter_1, &generic_constituent_rate_2, &generic_constituent_rate_3,
                    &generic_constituent_rate_4});
  b.begin_card(110);
  b.list(SS, [&](int j) { b.real(element(suspended_solids_rate, j), j, 1); });
  reals_per_entity(b, 111, AG,
                   {&algal_group_rate_02, &algal_group_rate_03, &algal_group_rate_04, &algal_group_rate_05,
                    &algal_group_rate_06, &algal_group_parameter_07, &algal_group_parameter_08,
                    &algal_group_parameter_09, &algal_group_parameter_10});
  reals_per_entity(b, 112, AG,
                   {&algal_group_parameter_11, &algal_group_parameter_12, &algal_group_parameter_13,
                    &algal_group_parameter_14, &algal_group_parameter_15, &algal_group_parameter_16,
                    &algal_group_parameter_17, &algal_group_parameter_18});
  b.begin_card(113);
  b.per_entity(AG, [&](int j) {
    Array<REAL>* first[] = {&algal_group_parameter_19, &algal_group_parameter_20, &algal_group_parameter_21,
                            &algal_group_parameter_22, &algal_group_parameter_23, &algal_group_parameter_24};
    for (int f = 1; f <= 6; ++f) b.real(element(*first[f - 1], j), j, f);
    // The single integer among the reals of this card, which is why it cannot go through
    // reals_per_entity.
    b.integer(element(algal_group_parameter_25, j), j, 7);
    b.real(element(algal_group_parameter_26, j), j, 8);
  });

  // Cards C114 to C116: per epiphyton group, one value per waterbody; nothing at
  // all after the opening lines when there are no groups.
  b.begin_card(114);
  // The arrays are indexed by waterbody first and group second, the reverse of the constituent
  // tables. The override key still names the row first, here the group.
  for (int je = 1; je <= EG; ++je) b.list(W, [&](int jw) { b.text(element(epiphyton_switch_a, jw, je), je, jw); });
  b.begin_card(115);
  for (int je = 1; je <= EG; ++je) b.list(W, [&](int jw) { b.text(element(epiphyton_switch_b, jw, je), je, jw); });
  b.begin_card(116);
  for (int je = 1; je <= EG; ++je) b.list(W, [&](int jw) { b.real(element(epiphyton_value, jw, je), je, jw); });

  reals_per_entity(b, 117, EG,
                   {&epiphyton_group_rate_01, &epiphyton_group_rate_02, &epiphyton_group_rate_03,
                    &epiphyton_group_rate_04, &epiphyton_group_rate_05, &epiphyton_group_parameter_06,
                    &epiphyton_group_parameter_07, &epiphyton_group_parameter_08});
  b.begin_card(118);
  b.per_entity(EG, [&](int j) {
    b.real(element(epiphyton_group_parameter_09, j), j, 1);
    b.real(element(epiphyton_group_parameter_10, j), j, 2);
    b.integer(element(epiphyton_group_parameter_11, j), j, 3);
    b.real(element(epiphyton_group_parameter_12, j), j, 4);
  });
  reals_per_entity(b, 119, EG,
                   {&epiphyton_group_parameter_13, &epiphyton_group_parameter_14, &epiphyton_group_parameter_15,
                    &epiphyton_group_parameter_16, &epiphyton_group_parameter_17, &epiphyton_group_parameter_18,
                    &epiphyton_group_parameter_19, &epiphyton_group_parameter_20});
  reals_per_entity(b, 120, EG,
                   {&epiphyton_group_parameter_21, &epiphyton_group_parameter_22, &epiphyton_group_parameter_23,
                    &epiphyton_group_parameter_24, &epiphyton_group_parameter_25, &epiphyton_group_parameter_26});
  reals_per_entity(b, 121, W, {&c121_rate_1, &c121_rate_2, &c121_rate_3});
  reals_per_entity(b, 122, W, {&c122_rate_1, &c122_rate_2, &c122_rate_3, &c122_rate_4});
  reals_per_entity(b, 123, W, {&c123_parameter_1, &c123_parameter_2, &c123_parameter_3, &c123_parameter_4});
  reals_per_entity(b, 124, W, {&c124_parameter_1, &c124_parameter_2, &c124_parameter_3, &c124_parameter_4});
  reals_per_entity(b, 125, CB, {&cbod_group_rate_1, &cbod_group_parameter_2, &cbod_group_parameter_3});
  reals_per_entity(b, 126, CB, {&cbod_group_parameter_4, &cbod_group_parameter_5, &cbod_group_parameter_6});
  reals_per_entity(b, 127, W, {&c127_parameter_1, &c127_parameter_2});
  reals_per_entity(b, 128, W, {&c128_parameter_1, &c128_rate_2});
  reals_per_entity(b, 129, W, {&c129_parameter_1, &c129_parameter_2, &c129_parameter_3, &c129_parameter_4});
  reals_per_entity(b, 130, W, {&c130_rate_1, &c130_rate_2});
  reals_per_entity(b, 131, W, {&c131_parameter_1, &c131_parameter_2, &c131_parameter_3, &c131_parameter_4});
  reals_per_entity(b, 132, W, {&c132_parameter_1, &c132_rate_2, &c132_rate_3, &c132_parameter_4});
  reals_per_entity(b, 133, W, {&c133_parameter_1, &c133_rate_2});
  reals_per_entity(b, 134, W, {&c134_parameter});  // one value per line
  reals_per_entity(b, 135, W, {&c135_parameter_1, &c135_parameter_2});
  reals_per_entity(b, 136, AG, {&algal_group_parameter_27, &algal_group_parameter_28});
  reals_per_entity(b, 137, EG, {&epiphyton_group_parameter_27, &epiphyton_group_parameter_28});
  b.begin_card(138);
  b.begin_line();
  b.real(scalar_target(c138_parameter, "c138_parameter"), 1, 1);
  b.begin_card(139);
  b.per_entity(W, [&](int jw) {
    b.text(element(c139_switch_1, jw), jw, 1);
    b.text(element(c139_switch_2, jw), jw, 2);
    b.real(element(c139_value, jw), jw, 3);
    b.real(element(c139_rate_4, jw), jw, 4);
    b.real(element(c139_segment_rate_factor, jw), jw, 5);
    b.real(element(c139_parameter_6, jw), jw, 6);
  });
  reals_per_entity(b, 140, W, {&c140_parameter_1, &c140_parameter_2, &c140_parameter_3, &c140_parameter_4});
  b.begin_card(141);
  // One list over all segments of the grid, boundary cells included: 36 segments take four lines.
  b.list(c.segment_count, [&](int i) { b.real(element(segment_rate, i), i, 1); });
  b.begin_card(142);
  b.per_entity(W, [&](int jw) {
    b.text(element(c142_switch_1, jw), jw, 1);
    b.integer(element(c142_parameter_2, jw), jw, 2);
    // Two implied decimals: odd waterbodies type their digits without a point.
    const bool implied = jw % 2 == 1;
    // On an odd waterbody fields 3 and 4 have no point and fields 5 and 6 have one; on an even one
    // it is the other way round. For waterbody 1, field 3 is "14203" and means 142.03, while field
    // 5 is "142.0005" and is taken as it stands.
    b.real(element(c142_parameter_3, jw), jw, 3, std::nullopt, 2, implied);
    b.real(element(c142_parameter_4, jw), jw, 4, std::nullopt, 2, implied);
    b.real(element(c142_parameter_5, jw), jw, 5, std::nullopt, 2, !implied);
    b.real(element(c142_parameter_6, jw), jw, 6, std::nullopt, 2, !implied);
  });
}

void file_name_cards(Builder& b, const CaseDescription& c) {
  const int W = c.waterbody_count, B = c.branch_count, T = c.tributary_count;
  // Writes a card with one file name. Without a value the name is made up from the card number.
  const auto single = [&](int card, TEXT<72>& v, const char* name, std::optional<std::string> value) {
    b.begin_card(card);
    b.begin_line();
    b.name(scalar_target(v, name), 1, value);
  };
  // value_of is asked for each entity and may return nothing, in which case a generated name is
  // typed.
  const auto per_entity = [&](int card, Array<TEXT<72>>& a, int n, auto value_of) {
    b.begin_card(card);
    b.per_entity(n, [&](int e) { b.name(element(a, e), e, value_of(e)); });
  };
  // Supplies no value for any entity, so name_code chooses the name.
  const auto coded = [](int) { return std::optional<std::string>(); };

  single(143, restart_input_file_name, "restart_input_file_name", c.restart_file);
  single(144, global_file_name_c144, "global_file_name_c144", std::nullopt);
  single(145, global_file_name_c145, "global_file_name_c145", std::nullopt);
  single(146, global_file_name_c146, "global_file_name_c146", std::nullopt);
  single(147, global_file_name_c147, "global_file_name_c147", std::nullopt);
  // Bathymetry names come from the case, so a test can put a real file under the name that the
  // control file gives. The same holds for the contour files on card C175.
  per_entity(148, bathymetry_file_name, W,
             [&](int jw) { return std::optional<std::string>(waterbody_of(c, jw).bathymetry_file); });
  per_entity(149, waterbody_file_name_c149, W, coded);
  per_entity(150, waterbody_file_name_c150, W, coded);
  per_entity(151, waterbody_file_name_c151, W, coded);
  per_entity(152, waterbody_file_name_c152, W, coded);
  per_entity(153, branch_file_name_c153, B, coded);
  per_entity(154, branch_file_name_c154, B, coded);
  per_entity(155, branch_file_name_c155, B, coded);
  per_entity(156, branch_file_name_c156, B, coded);
  per_entity(157, tributary_file_name_c157, T, coded);
  per_entity(158, tributary_file_name_c158, T, coded);
  per_entity(159, tributary_file_name_c159, T, coded);
  Array<TEXT<72>>* branch_names[] = {&branch_file_name_c160, &branch_file_name_c161, &branch_file_name_c162,
                                     &branch_file_name_c163, &branch_file_name_c164, &branch_file_name_c165,
                                     &branch_file_name_c166, &branch_file_name_c167, &branch_file_name_c168,
                                     &branch_file_name_c169, &branch_file_name_c170, &branch_file_name_c171};
  // Table entry k belongs to card 160 + k, ending with C171.
  for (int k = 0; k < 12; ++k) per_entity(160 + k, *branch_names[k], B, coded);
  per_entity(172, waterbody_file_name_c172, W, coded);
  per_entity(173, waterbody_file_name_c173, W, coded);
  per_entity(174, waterbody_file_name_c174, W, coded);
  per_entity(175, contour_file_name, W,
             [&](int jw) { return std::optional<std::string>(waterbody_of(c, jw).contour_file); });
  per_entity(176, waterbody_file_name_c176, W, coded);
  per_entity(177, waterbody_file_name_c177, W, coded);
  single(178, global_file_name_c178, "global_file_name_c178", std::nullopt);
  single(179, global_file_name_c179, "global_file_name_c179", std::nullopt);
}

}  // namespace

INTEGER CaseDescription::constituent_count() const {
  // 14 fixed constituents plus one for each member of four groups. Epiphyton groups are not
  // counted. The counts of full_case give 14 + 19 + 21 + 25 + 22 = 101.
  return 14 + at_least_0(generic_constituent_count) + at_least_0(suspended_solids_count) +
         at_least_0(cbod_group_count) + at_least_0(algal_group_count);
}

bool CaseDescription::constituent_is_active(int jc) const {
  // The list may be shorter than the number of constituents; those beyond its end, and numbers
  // below 1, take the general setting.
  return jc >= 1 && jc <= int(constituent_active.size()) ? bool(constituent_active[std::size_t(jc - 1)])
                                                          : all_constituents_active;
}

bool CaseDescription::constituent_output_is_on(int jc) const {
  // The same rule as for the active flags, with its own list and its own general setting.
  return jc >= 1 && jc <= int(constituent_output.size()) ? bool(constituent_output[std::size_t(jc - 1)])
                                                          : all_constituent_output_on;
}

// Divides the segments evenly among the branches and the branches among the waterbodies. The
// counts must be set before the call, and the segment numbers, head segments and branch ranges
// written here replace earlier ones. With 36 segments and 4 branches the blocks are 9 cells long
// and the branches get segments 2 to 8, 11 to 17, 20 to 26 and 29 to 35.
void lay_out_grid(CaseDescription& c) {
  const int W = at_least_0(c.waterbody_count), B = at_least_0(c.branch_count), S = c.segment_count;
  c.branches.resize(std::size_t(B));
  c.waterbodies.resize(std::size_t(W));
  // Without branches there is nothing to divide by; the waterbodies keep the values they have.
  if (B == 0) return;
  const int block = std::max(1, S / B);
  for (int jb = 1; jb <= B; ++jb) {
    CaseBranch& r = c.branches[std::size_t(jb - 1)];
    const int first_cell = (jb - 1) * block + 1;
    // The last branch runs to the end of the grid and takes the cells left over by the division:
    // 38 segments in 4 branches give it cells 28 to 38.
    const int last_cell = jb == B ? S : jb * block;
    // One cell is left free at both ends of a block, so neighbouring branches are two cells apart.
    r.upstream_segment = first_cell + 1;
    r.downstream_segment = last_cell - 1;
    // Zero means no link to another segment. Branches further along in a waterbody get their
    // downstream link at the end of this function.
    r.upstream_head_segment = 0;
    r.downstream_head_segment = 0;
  }
  if (W == 0) return;
  // At least one branch each. With more waterbodies than branches, the limit to B below makes the
  // surplus waterbodies share the last branch.
  const int per_waterbody = std::max(1, B / W);
  for (int jw = 1; jw <= W; ++jw) {
    CaseWaterbody& r = c.waterbodies[std::size_t(jw - 1)];
    r.first_branch = std::min(B, (jw - 1) * per_waterbody + 1);
    // The last waterbody takes the branches left over by the division.
    r.last_branch = jw == W ? B : std::min(B, jw * per_waterbody);
    r.start_branch = r.first_branch;
    if (jw > 1) {
      // Gives the further waterbodies names of their own, so that they do not all read one file. A
      // name the case has already changed is left alone.
      if (r.bathymetry_file == "bth.npt") r.bathymetry_file = "bth" + std::to_string(jw) + ".npt";
      if (r.contour_file == "cpl.opt") r.contour_file = "cpl" + std::to_string(jw) + ".opt";
    }
    // Further branches of the waterbody flow into the middle of its first branch.
    const CaseBranch& main = c.branches[std::size_t(r.first_branch - 1)];
    // For a first branch with segments 2 to 8 the middle is 2 + 6 / 2 = 5. A waterbody with one
    // branch skips this loop.
    for (int jb = r.first_branch + 1; jb <= r.last_branch; ++jb)
      c.branches[std::size_t(jb - 1)].downstream_head_segment =
          main.upstream_segment + (main.downstream_segment - main.upstream_segment) / 2;
  }
}

CaseDescription full_case(int waterbodies) {
  CaseDescription c;
  c.title = {"every count above zero", "second title line"};
  c.waterbody_count = waterbodies;
  c.branch_count = 2 * waterbodies;
  // Eight segments per branch and four over: two waterbodies give 4 branches and 36 segments, so
  // the blocks are 9 cells long.
  c.segment_count = 8 * c.branch_count + 4;
  c.layer_count = 12;
  // Every count that decides how many lines a card takes has a value of its
  // own (for two waterbodies: also apart from the 2 waterbodies, 4 branches, 12
  // layers and 36 segments, and from the fixed 15 hydrodynamic outputs and 23
  // derived quantities), so that a card read over the wrong count misplaces
  // every later card.
  c.connection_b_count = 1;
  c.connection_c_count = 3;
  c.interior_barrier_count = 5;
  c.withdrawal_count = 6;
  c.connection_a_count = 7;
  c.connection_d_count = 8;
  c.tributary_count = 10;
  c.branch_structure_max = 18;
  c.generic_constituent_count = 19;
  c.suspended_solids_count = 21;
  c.algal_group_count = 22;
  c.epiphyton_group_count = 24;
  c.cbod_group_count = 25;
  c.output_date_max = 20;
  c.time_step_count = 11;
  // Has to follow the counts above and come before the loops below, which index the vectors that
  // it sizes.
  lay_out_grid(c);
  for (int jb = 1; jb <= c.branch_count; ++jb) {
    CaseBranch& r = c.branches[std::size_t(jb - 1)];
    // Ten structures make the first branch spill onto a second line in cards C24 to C29. The
    // others get one to three: branches 2, 3 and 4 have 3, 1 and 2.
    r.structure_count = jb == 1 ? 10 : (jb % 3) + 1;
    r.slope = 0.0001f * float(jb);
    // Fields 5 and 6 differ from each other and between branches, so swapped columns or rows are
    // noticed.
    r.field5 = jb;
    r.field6 = 2 * jb;
    r.min_active_layers = 2 + jb % 3;
  }
  // The second branch of the last waterbody leaves from the middle of its first
  // branch (card C12 field 3) instead of flowing into it.
  if (c.waterbody_count >= 2) {
    CaseBranch& leaving = c.branches[std::size_t(c.branch_count - 1)];
    // The link is copied before it is cleared. With two waterbodies this is branch 4: its main
    // branch has segments 20 to 26, so its upstream link becomes 23 and its downstream link 0.
    leaving.upstream_head_segment = leaving.downstream_head_segment;
    leaving.downstream_head_segment = 0;
  }
  // The date counts of the seven output groups differ from one another within
  // each waterbody, and so do the segment and item counts of groups 1, 3 and 4.
  for (int jw = 1; jw <= c.waterbody_count; ++jw) {
    CaseWaterbody& r = c.waterbodies[std::size_t(jw - 1)];
    r.bottom_elevation = 200.0f + float(jw);
    r.contour_on = jw == 1;
    // For one waterbody this runs through the numbers 1 to 7 once each; for the first it gives 2,
    // 3, 4, 5, 6, 7, 1. The 12 set below for the contour group lies outside that range, so the
    // counts stay distinct.
    for (int g = 0; g < output_group_count; ++g) r.date_count[g] = 1 + (g + jw) % 7;
    r.date_count[contour_output_group - 1] = 12;  // two lines
    // The three counts keep fixed distances and so cannot coincide within a waterbody. The first
    // one has 10, 8 and 13, which also covers lists of one line and of two.
    r.group1_segment_count = 9 + jw % 7;
    r.group3_item_count = 7 + jw % 7;
    r.group4_item_count = 12 + jw % 7;
  }
  c.c58_branch = 1;
  c.c58_layer = 3;
  c.card85_date_count = 13;
  c.card85_item_count = 16;
  c.card90_date_count = 9;
  c.card90_item_count = 17;
  c.restart_date_count = 14;
  c.constituents_on = true;
  // Only the first three constituents are set one by one; the rest follow the general setting. The
  // two lists differ, so exchanging the active and output options shows up.
  c.constituent_active = {true, false, true};
  c.constituent_output = {true, true, false};
  return c;
}

CaseDescription reservoir_case() {
  CaseDescription c;
  c.title = {"example reservoir: one waterbody, one branch of 40 segments, 20 layers"};
  // 40 segments of the branch and one boundary cell at either end: lay_out_grid gives it segments
  // 2 to 41. The 22 layers likewise exceed the 20 of the title by two.
  c.segment_count = 42;
  c.layer_count = 22;
  c.generic_constituent_count = 1;
  c.suspended_solids_count = 1;
  c.output_date_max = 10;
  c.start_day = 60.0f;
  c.end_day = 90.0f;
  c.year = 1995;
  c.time_step_count = 1;
  lay_out_grid(c);
  // Valid only after lay_out_grid has sized the vector, and only while the default waterbody
  // count, not changed here, is at least one.
  CaseWaterbody& w = c.waterbodies[0];
  w.bottom_elevation = 100.0f;
  w.contour_on = true;
  w.date_count[contour_output_group - 1] = 1;
  c.constituents_on = true;
  return c;
}

// The functions must be called in this order, because the builder only appends and the cards have
// to stand in number order from 1 to 179. The model variables are not changed, only referred to by
// the records.
ControlFile build_control_file(const CaseDescription& c) {
  Builder b(c);
  title_and_dimension_cards(b, c);
  time_and_branch_cards(b, c);
  structure_and_connection_cards(b, c);
  barrier_withdrawal_tributary_cards(b, c);
  output_control_cards(b, c);
  constituent_cards(b, c);
  parameter_cards(b, c);
  file_name_cards(b, c);
  return b.take();
}

void write_lines(const std::string& path, const std::vector<std::string>& lines, bool crlf) {
  // Binary mode keeps the line ends exactly as written below; in text mode Windows would turn a
  // line feed into a carriage return and line feed. An existing file is replaced.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error("cannot write " + path);
  for (const std::string& l : lines) f << l << (crlf ? "\r\n" : "\n");
}

// The returned records belong to exactly the text written, so keep them for mismatched_fields
// after the reader has run.
ControlFile write_control_file(const std::string& path, const CaseDescription& c) {
  ControlFile f = build_control_file(c);
  write_lines(path, f.lines, c.crlf_line_ends);
  return f;
}

// Call this after the reader has finished, since it looks at the model variables as they are now.
// An empty result means that all recorded fields match; otherwise there is one message per field,
// in file order.
std::vector<std::string> mismatched_fields(const ControlFile& f) {
  std::vector<std::string> out;
  for (const WrittenField& w : f.fields) {
    // Fetched once, so that the value compared is also the one reported.
    const std::string now = w.actual();
    if (now != w.expected)
      out.push_back(w.card + " line " + std::to_string(w.line) + " field " + std::to_string(w.field) + " -> " +
                    w.target + ": expected " + w.expected + ", read " + now);
  }
  return out;
}
