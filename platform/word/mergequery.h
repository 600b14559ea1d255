// The part of a merge query the word processor honours, and how it compares values: its merge
// runs every source's records through ApplyMergeQuery, and a program that merges a source
// itself may run them through the same function to follow the query the word processor keeps.
// A dialog that shows a query in its rows reads it with ReadMergeQuery, by the same reading.
//
// Queries: "... WHERE <conditions> ORDER BY <fields>" as the query-options dialog writes them.
// A condition is a field (bare, in brackets or in back quotes, optionally in parentheses)
// compared with =, <>, <, >, <= or >= to a quoted text or a number; conditions join with AND
// and OR (AND binding tighter). ORDER BY takes fields with ASC or DESC; records that compare
// the same keep their order. A field is named as merge fields name it (trimmed, "_" for each
// blank) or as the source does, without regard to letter case. A query that names a field the
// records lack, in its WHERE or its ORDER BY, is not followed at all: the caller is told which
// field, so that the person learns why. A WHERE or ORDER BY part in other syntax is ignored.
//
// Comparison follows the field's kind, as the database would compare its values:
// - Text (a text file's, a Word table's, an address book's values, an Access text or memo
//   field): as the machine sorts names (rt::CompareText): without regard to case, an accented
//   letter with its base letter.
// - Number (an Access number or currency field): by value; the decimal point may be "." or ",".
// - Date (an Access date field): by the point in time. A record's value compares by the
//   database's own value where the caller gives it (points), else by its text read back in the
//   user's short date format and time (dao::DatePoint); a filter's date is read that way, as
//   the person writes it (a four-digit year always reads as it stands).
// - YesNo (an Access yes/no field): yes ("1", "-1", "True", "Yes", "On") after no.
// An empty value of a typed field (a null) sorts before every other and meets no condition of a
// WHERE; an empty text is text like any other. A value of a typed field that does not
// read as its kind (a filter's "abc" against numbers) is compared as text.
#pragma once
#include <string>
#include <vector>

namespace word {

enum class ValueKind { Text, Number, Date, YesNo };

// Negative, 0 or positive as a comes before, with or after b as values of that kind.
int CompareMergeValues(ValueKind kind, const std::string& a, const std::string& b);

// Each record's points in time of its Date fields, as the database keeps them (days since 30
// December 1899, the time of day as a fraction counted forward, as dao::DatePoint counts);
// NaN for a null, and for a field of another kind.
using DatePoints = std::vector<std::vector<double>>;

// Keeps the records that the query's WHERE selects, in the order of its ORDER BY, and returns
// "". names: the fields' names; kinds: each field's kind (Text for a field past its end); each
// record holds a value per name (a missing value is empty). points, when given, holds a row
// per record (a missing point is none) and is kept in step with the records. When the query
// names a field that names lacks, nothing changes and that field's name, as the query writes
// it, is returned.
std::string ApplyMergeQuery(const std::vector<std::string>& names, const std::vector<ValueKind>& kinds,
                            std::vector<std::vector<std::string>>& records, const std::string& sql,
                            DatePoints* points = nullptr);

// A query's WHERE and ORDER BY as ApplyMergeQuery reads them, for a dialog that shows them in
// rows. The conditions stand in the order written, each joined to the one before by AND or OR
// (AND binding tighter); a field is given as the query names it and by its place among the
// fields' names, found as the merge finds it (-1 when none has that name).
struct QueryCondition {
    bool orJoin = false;  // joined to the condition before by OR; false for the first
    std::string field;
    int column = -1;
    std::string op;     // =, <>, <, >, <= or >=
    std::string value;  // a text without its quotes (a doubled quote made one), or a number
};
struct QuerySortKey {
    std::string field;
    int column = -1;
    bool descending = false;
};
struct MergeQueryParts {
    std::vector<QueryCondition> conditions;  // none without a WHERE
    std::vector<QuerySortKey> order;         // none without an ORDER BY
};

// Reads the query; false, with parts empty, when its text or its WHERE cannot be read (syntax
// the merge does not follow). A sort key's field that names no field has column -1, as a
// condition's.
bool ReadMergeQuery(const std::string& sql, const std::vector<std::string>& names, MergeQueryParts& parts);

}  // namespace word
