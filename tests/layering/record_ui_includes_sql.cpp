// Must not build: the window holds no SQL; the store keeps Qt Sql to itself.
#include <QSqlQuery>
