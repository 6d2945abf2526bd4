/*
 * Lets the operator pick a location from three linked grids: provinces, the cities of the chosen
 * province, and the districts of the chosen city, all read through a RegionStore. FormShow must
 * run before exec. It opens the store, fills the province grid and cascades downward. After that,
 * each row move in the province or city grid reloads the grids below it. A double click, Enter (in
 * the city and district grids) or a button joins the picked names with regionText into result_ and
 * accepts. SelectCustArea returns that text, or an empty string on failure or cancel.
 */
#include "parties/region_picker.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "frame/window_font.h"

namespace kelvane {

namespace {

// Builds a read-only one-column grid whose single column stretches to the grid's width.
QTableWidget* regionGrid(QWidget* parent, const QString& name, const QString& title) {
    QTableWidget* grid = readOnlyGrid(parent, name, {title});
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Signals are blocked while rows are replaced, so the currentCellChanged handlers do not run
// midway; each caller starts the dependent reload itself. Row 0 is made current when there are
// rows, so the grid below always has a parent row to load from. With an empty list, current()
// returns an empty string whatever row the grid reports.
void fillGrid(QTableWidget* grid, const QList<Region>& rows) {
    const QSignalBlocker block(grid);
    grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        grid->setItem(i, 0, new QTableWidgetItem(rows.at(i).name));
    if (!rows.isEmpty())
        grid->setCurrentCell(0, 0);
}

}  // namespace

TfrmCustAreaSelect::TfrmCustAreaSelect(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmCustAreaSelect"));
    setWindowTitle(QStringLiteral("全国区县选择"));
    applyProgramFont(this);

    gridProvince = regionGrid(this, QStringLiteral("gridProvince"), QStringLiteral("省/市/自治区"));
    // The city and district grids sit in titled group boxes, each with its own layout. The
    // province grid goes straight into the row of lists.
    auto* cityGroup = new QGroupBox(QStringLiteral("选定区域对应的地级市/区"), this);
    gridCity = regionGrid(cityGroup, QStringLiteral("gridCity"), QStringLiteral("城市/地区"));
    (new QVBoxLayout(cityGroup))->addWidget(gridCity);
    auto* areaGroup = new QGroupBox(QStringLiteral("选定城市对应的区县"), this);
    gridArea = regionGrid(areaGroup, QStringLiteral("gridArea"), QStringLiteral("城市/地区"));
    (new QVBoxLayout(areaGroup))->addWidget(gridArea);

    auto* lists = new QHBoxLayout;
    lists->addWidget(gridProvince);
    lists->addWidget(cityGroup);
    lists->addWidget(areaGroup);

    auto* province = namedButton(this, QStringLiteral("cmdProvince"), QStringLiteral("选中省市"));
    auto* city = namedButton(this, QStringLiteral("cmdCity"), QStringLiteral("选中城市"));
    auto* area = namedButton(this, QStringLiteral("cmdArea"), QStringLiteral("选中区县"));
    auto* cancel = namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {province, city, area, cancel})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    connect(gridProvince, &QTableWidget::currentCellChanged, this,
            &TfrmCustAreaSelect::provinceMoved);
    connect(gridCity, &QTableWidget::currentCellChanged, this, &TfrmCustAreaSelect::cityMoved);
    connect(gridProvince, &QTableWidget::cellDoubleClicked, this,
            &TfrmCustAreaSelect::pickProvince);
    connect(gridCity, &QTableWidget::cellDoubleClicked, this, &TfrmCustAreaSelect::pickCity);
    connect(gridArea, &QTableWidget::cellDoubleClicked, this, &TfrmCustAreaSelect::pickArea);
    // Enter picks only in the city and district grids. The province grid picks by double click or
    // its button.
    onEnterKey(gridCity, [this] { pickCity(); });
    onEnterKey(gridArea, [this] { pickArea(); });
    connect(province, &QPushButton::clicked, this, &TfrmCustAreaSelect::pickProvince);
    connect(city, &QPushButton::clicked, this, &TfrmCustAreaSelect::pickCity);
    connect(area, &QPushButton::clicked, this, &TfrmCustAreaSelect::pickArea);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 420);
}

// If the store does not open, or the province list cannot be read, a message is shown and false is
// returned, so SelectCustArea never runs the dialog. Otherwise provinceMoved is called by hand,
// because fillGrid blocked the grid's signals.
bool TfrmCustAreaSelect::FormShow() {
    if (!store_.open()) {
        prompts().message(
            this, QStringLiteral("请确认您的程序是否安装正确，或者没有安装MDAC数据访问组件！"),
            PromptService::Icon::Error);
        return false;
    }
    if (!store_.provinces(provinces_)) {
        prompts().message(this, QStringLiteral("读取数据发生错误！"), PromptService::Icon::Error);
        return false;
    }
    fillGrid(gridProvince, provinces_);
    provinceMoved();
    return true;
}

// Returns the code (when code is true) or the name of the grid's current row, taken from the list
// that filled the grid. Returns an empty string when no row is current or the row lies outside
// that list.
QString TfrmCustAreaSelect::current(QTableWidget* grid, const QList<Region>& rows,
                                    bool code) const {
    const int row = grid->currentRow();
    if (row < 0 || row >= rows.size())
        return QString();
    return code ? rows.at(row).code : rows.at(row).name;
}

// Reloads the cities of the current province and then, through cityMoved, the districts of the
// first city. The blocked grid signals would not trigger either reload.
void TfrmCustAreaSelect::provinceMoved() {
    store_.cities(current(gridProvince, provinces_, true), cities_);
    fillGrid(gridCity, cities_);
    cityMoved();
}

void TfrmCustAreaSelect::cityMoved() {
    store_.areas(current(gridCity, cities_, true), areas_);
    fillGrid(gridArea, areas_);
}

void TfrmCustAreaSelect::pickProvince() {
    result_ = regionText(current(gridProvince, provinces_, false));
    accept();
}

// Does nothing while the province has no cities, and the dialog stays open.
void TfrmCustAreaSelect::pickCity() {
    if (cities_.isEmpty())
        return;
    result_ =
        regionText(current(gridProvince, provinces_, false), current(gridCity, cities_, false));
    accept();
}

// Needs at least one city. With an empty district list the area part is empty and regionText
// leaves it out: province A and city B give A\B.
void TfrmCustAreaSelect::pickArea() {
    if (cities_.isEmpty())
        return;
    result_ = regionText(current(gridProvince, provinces_, false),
                         current(gridCity, cities_, false), current(gridArea, areas_, false));
    accept();
}

// The dialog lives on the stack. A failed FormShow and a cancel both give an empty string.
QString SelectCustArea(QWidget* parent) {
    TfrmCustAreaSelect picker(parent);
    if (!picker.FormShow() || picker.exec() != QDialog::Accepted)
        return QString();
    return picker.result();
}

}  // namespace kelvane
