#pragma once

#include <QIcon>

namespace kelvane {

// The program's icon for its windows and the tray: the program folder's own
// DB/Act.ico when there is one, else the picture shipped inside the program.
QIcon programIcon();

}  // namespace kelvane
