// Must not build: the record's rules are standard C++ only.
#include <QString>
