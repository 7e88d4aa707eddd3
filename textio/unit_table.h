#pragma once
// The unit table: files connected by unit number, read and written record by record.
#include <string>
#include <string_view>

// Connects `unit` to the file `name` (leading and trailing blanks ignored).
// `status` is "old" or "unknown" in either case. Any failure ends the run.
void connect_unit(int unit, std::string_view name, std::string_view status);
// Closes the unit's file and forgets the connection; an unconnected unit is no failure.
void disconnect_unit(int unit);
// Normal end of a run: every unit closed, exit status 0, nothing written.
[[noreturn]] void stop_run();
// Closes every connected unit (used by stop_run and by the failure report).
void disconnect_all_units();

bool unit_connected(int unit);
// The full path of the unit's file, or empty when the unit is not connected.
std::string unit_file_name(int unit);
// The same without a copy, valid until the unit is disconnected (the failure
// report, which may not allocate, reads it).
std::string_view connected_file_name(int unit);
// The full path that `name` would be connected under (blanks removed, resolved
// against the current folder).
std::string resolve_file_name(std::string_view name);

// Reads the unit's next record, without its line end, into `record`; the view
// stays valid until the next read on that unit. Returns false at the end of the file.
bool read_record(int unit, std::string_view& record);
// Writes one record followed by CR LF in one platform write.
void write_record(int unit, std::string_view record);
// The same for a record of `length` characters at `record` followed by two
// spare bytes, which receive the CR LF: the record is written where it stands.
void write_record_with_room(int unit, char* record, std::size_t length);
