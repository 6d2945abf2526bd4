#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "frame/parameters.h"
#include "frame/placeholder_list.h"

namespace kelvane {

// Pick lists filled from the database when the main window is created.
struct PickLists {
    QStringList loanHandlers;       // TDKMain.YWJB
    QStringList financingHandlers;  // TRZMain.YWJB
    QStringList agents;             // TDKMain.DLR
    QStringList projects;           // TRZMain.TZDirect
};

// Schedule generation state: set by each schedule method and by the loan
// editor's month-term box, read by the date stepping, the line editor and the
// next run. It outlives a single editor window, so it lives here.
struct ScheduleState {
    int StepDays = 0;           // custom period in days, last taken from the editor
    bool PayInAdvance = false;  // interest paid at the start of each period
    QDate AnchorDate;           // its day of month fixes monthly due dates
};

// Everything that lives for the whole run of a process and is shared between
// subsystems. Kept in this one place on purpose: nothing else is global.
struct ProcessState {
    QString programFolder;  // absolute, trailing '/'
    int edition = 0;        // 0..3, from the edition marker files
    int fontSize = 9;       // 9 small, 11 large
    Parameters params;      // in-memory parameters
    QString loginPassword;  // hash of the login password; empty when none is set
    QString applicationTitle = QStringLiteral("塔瑟民间借贷管理软件");
    PickLists pickLists;
    // One sort direction shared by all list grids; starts false.
    bool gridSortAscending = false;
    ScheduleState schedule;
    // The loan editor fills it before the document generation window opens.
    PlaceholderList placeholderList;
};

ProcessState& state();

}  // namespace kelvane
