// The temporary record store of the open address list: a file of records appended one
// after another (see RTF_Data.h), and a position list that gives each record number its
// place. Only one store is open at a time; the reader (RTF_ListRead.h) fills it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kelto {

int dbFileOpen(const std::string& sFile);
void dbFileClose(int& fileNo);
// Starts an empty store description: no records, fieldCount fields (the reader does this
// itself from the field-name row).
void dbStoreInit(int fieldCount);
// The record routines refuse (false, nothing written) record numbers outside 0 to rows - 1;
// dbRecAdd also takes rows, the next new record. Character 1 is dropped from field values.
bool dbRecAdd(int store, int recNo, const std::vector<std::string>& fields);
bool dbRecPut(int store, int recNo, const std::vector<std::string>& fields);
bool dbRecGet(int store, int recNo, std::vector<std::string>& fields);
bool dbRecGet(int recNo, std::vector<std::string>& fields, int store);
bool dbRecDel(int store, int recNo);
// The first record after lastHit holding text (lower-cased, also in the caller's variable)
// in field `field` (0 = any field); 0 when none.
int dbRecFind(int store, int field, std::string& text, int lastHit);
bool dbChanged();
// The 1-based byte position of a record in the store file, 0 when it has none.
std::int64_t dbRecPosition(int recNo);

}  // namespace kelto
