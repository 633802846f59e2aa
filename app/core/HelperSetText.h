#pragma once
// The statement texts of the helper set: one entry per statement, named by the object it
// creates ("row1" to "row3" for the parameter rows), in the order the check sends them.
namespace basSQL {

struct HelperText {
    const char* name;
    const char* sql;
};

extern const HelperText legacyText[];
extern const int legacyTextCount;
extern const HelperText modernText[];
extern const int modernTextCount;

} // namespace basSQL
