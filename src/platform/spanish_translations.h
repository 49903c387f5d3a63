#pragma once

class QCoreApplication;

namespace densilab {

// Makes Qt's own texts (file and print dialogs, message box buttons,
// calendars) Spanish, whatever the system's language: loads Qt's Spanish
// translations, when installed, and makes Spain's Spanish the default locale
// for dates and day names. Numbers are not touched: the strip window takes its decimal
// separator from the system's locale, not the default. Returns whether the
// translations were found; without them Qt's dialogs stay in English and the
// program works the same.
bool LoadSpanishTranslations(QCoreApplication& app);

}  // namespace densilab
