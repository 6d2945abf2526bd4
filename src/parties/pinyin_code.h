#pragma once

#include <QByteArray>
#include <QString>

namespace kelvane {

// Short code of a name: the upper-case pinyin initial of every Chinese character
// (GB2312), other characters kept as they are. 张三abc gives ZSabc.
QString GetPYCode(const QString& name);

// The same over GBK bytes; a trailing lone byte is kept as it is.
QByteArray GetPYCodeBytes(const QByteArray& gbk);

// Initial letter of one GB2312 character given as lead and trail byte; 0 when
// the code has none (symbols, GBK extension characters, empty positions).
char pinyinInitialOf(unsigned char lead, unsigned char trail);

}  // namespace kelvane
