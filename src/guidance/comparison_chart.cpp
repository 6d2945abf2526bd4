/*
 * Shows a non-modal chart dialog over a list model's rows. The constructor builds the selectors
 * and chart, then draws once. draw() empties the chart and rebuilds it for the chosen kind from
 * points(), which reads the list in the order the grid shows it. Selector changes and the list's
 * reset, layout and data signals all call draw(). The line chart's value texts are free graphics
 * items kept in pointLabels_ with their data points, and are moved again whenever the plot area
 * changes. Printing renders the view through a preview, and saving grabs it as a picture.
 */
#include "guidance/comparison_chart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QValueAxis>

#include "frame/number_format.h"
#include "frame/prompt_service.h"
#include "frame/widget_kit.h"
#include "grid/list_grid_model.h"

namespace kelvane {

namespace {

// The depth look of "3D": a light edge turning dark across the shape.
QBrush shaded(const QColor& colour, bool depth) {
    // The gradient runs in ObjectBoundingMode, so 0 to 1 spans each bar or slice on its own:
    // lighter at the left edge, darker at the right.
    if (!depth)
        return QBrush(colour);
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, colour.lighter(150));
    gradient.setColorAt(0.5, colour);
    gradient.setColorAt(1, colour.darker(160));
    return QBrush(gradient);
}

// Two decimals; used for the line's value texts and the pie's percentages.
QString valueText(double value) {
    return formatNumber(value, QStringLiteral("0.00"));
}

}  // namespace

TfrmMapAuto::TfrmMapAuto(const QString& title, const QString& labelField,
                         const QStringList& measures, ChartKind kind, ListGridModel* list,
                         QWidget* parent)
    : QDialog(parent), labelField_(labelField), list_(list) {
    setObjectName(QStringLiteral("TfrmMapAuto"));
    setWindowTitle(title);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    cmbCountItem = namedComboBox(this, QStringLiteral("cmbCountItem"), measures);
    cmbMapType = namedComboBox(
        this, QStringLiteral("cmbMapType"),
        {QStringLiteral("柱状图"), QStringLiteral("线型图"), QStringLiteral("饼状图")});
    cmbMapType->setCurrentIndex(int(kind));
    chk3D = new QCheckBox(QStringLiteral("3D"), this);
    chk3D->setObjectName(QStringLiteral("chk3D"));
    chk3D->setChecked(true);
    chkLegend = new QCheckBox(QStringLiteral("显示分类"), this);
    chkLegend->setObjectName(QStringLiteral("chkLegend"));
    chkLegend->setChecked(true);
    QPushButton* print = namedButton(this, QStringLiteral("cmdPrint"), QStringLiteral("打印"));
    QPushButton* save = namedButton(this, QStringLiteral("cmdSave"), QStringLiteral("输出文件"));
    QPushButton* close = namedButton(this, QStringLiteral("cmdClose"), QStringLiteral("关闭(&X)"));
    // Keeps Close from becoming the default button, so pressing Enter does not close the chart.
    close->setAutoDefault(false);

    chart_ = new QChart;
    chart_->setTitle(title);
    QFont titleFont = chart_->titleFont();
    titleFont.setPointSize(titleFont.pointSize() + 3);
    titleFont.setBold(true);
    chart_->setTitleFont(titleFont);
    // The view takes ownership of chart_, which is why chart_ is created without a parent.
    view_ = new QChartView(chart_, this);
    view_->setObjectName(QStringLiteral("ChartView"));
    view_->setRenderHint(QPainter::Antialiasing);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("绘图指标"), this));
    row->addWidget(cmbCountItem);
    row->addWidget(new QLabel(QStringLiteral("图形类型"), this));
    row->addWidget(cmbMapType);
    row->addWidget(chk3D);
    row->addWidget(chkLegend);
    row->addStretch();
    row->addWidget(print);
    row->addWidget(save);
    row->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(view_, 1);

    connect(cmbCountItem, &QComboBox::currentIndexChanged, this, &TfrmMapAuto::draw);
    connect(cmbMapType, &QComboBox::currentIndexChanged, this, &TfrmMapAuto::draw);
    connect(chk3D, &QCheckBox::toggled, this, &TfrmMapAuto::draw);
    connect(chkLegend, &QCheckBox::toggled, this, &TfrmMapAuto::applyLegend);
    // The value texts are placed from plot coordinates, so they must move whenever the plot area
    // is laid out again.
    connect(chart_, &QChart::plotAreaChanged, this, &TfrmMapAuto::placePointLabels);
    // A chart left open follows its list when the report is run again or resorted.
    if (list) {
        connect(list, &QAbstractItemModel::modelReset, this, &TfrmMapAuto::draw);
        connect(list, &QAbstractItemModel::layoutChanged, this, &TfrmMapAuto::draw);
        connect(list, &QAbstractItemModel::dataChanged, this, &TfrmMapAuto::draw);
    }
    connect(print, &QPushButton::clicked, this, &TfrmMapAuto::print);
    connect(save, &QPushButton::clicked, this, &TfrmMapAuto::saveToChosenFile);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(760, 560);
    // The first draw comes last, after every widget draw() reads exists.
    draw();
}

// Walks the grid rows, so filtered-out rows are skipped and the list's sort order is kept, mapping
// each to its loaded row. Only a pie asks chartPoints for the extra rest point.
QVector<ChartPoint> TfrmMapAuto::points() const {
    QVector<QString> labels;
    QVector<QVariant> values;
    if (list_) {
        const QString column = measureColumn(cmbCountItem->currentText());
        for (int r = 0; r < list_->rowCount(); ++r) {
            const int row = list_->sourceRowAt(r);
            labels << list_->value(row, labelField_).toString();
            values << list_->value(row, column);
        }
    }
    return chartPoints(labels, values, kMostPoints,
                       cmbMapType->currentIndex() == int(ChartKind::Pie));
}

void TfrmMapAuto::draw() {
    // The value texts are children of the chart, not of a series, so removeAllSeries does not
    // clear them; they are deleted here.
    for (const auto& label : pointLabels_)
        delete label.first;
    pointLabels_.clear();
    chart_->removeAllSeries();
    // axes() returns a list, so removing axes while looping over it is fine.
    for (QAbstractAxis* axis : chart_->axes())
        chart_->removeAxis(axis);
    const QVector<ChartPoint> drawn = points();
    const QString caption = measureCaption(cmbCountItem->currentText());
    switch (ChartKind(cmbMapType->currentIndex())) {
        case ChartKind::Line:
            drawLine(drawn, caption);
            break;
        case ChartKind::Pie:
            drawPie(drawn);
            break;
        // Bar, and any index not matched above, draws bars.
        default:
            drawBars(drawn, caption);
            break;
    }
    applyLegend();
}

void TfrmMapAuto::drawBars(const QVector<ChartPoint>& drawn, const QString& caption) {
    // Bars run across, one row per name, so that every name has room to be read;
    // the first point is on top.
    auto* set = new QBarSet(caption);
    QStringList labels;
    // A horizontal bar series puts its first category at the bottom, so the points are added in
    // reverse to put the first one on top.
    for (auto p = drawn.crbegin(); p != drawn.crend(); ++p) {
        *set << roundForDisplay(p->value, 2);
        labels << p->label;
    }
    set->setBrush(shaded(QColor(0x3a, 0x7c, 0xc8), chk3D->isChecked()));
    set->setLabelColor(Qt::black);
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    // A high precision keeps the bar labels from being cut to fewer digits than the two-decimal
    // rounding.
    series->setLabelsPrecision(15);
    chart_->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setTruncateLabels(false);
    chart_->addAxis(categories, Qt::AlignLeft);
    series->attachAxis(categories);
    auto* values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart_->addAxis(values, Qt::AlignBottom);
    series->attachAxis(values);
    values->applyNiceNumbers();
    // Room after the longest bar for its value.
    values->setMax(values->max() * 1.15);
}

void TfrmMapAuto::drawLine(const QVector<ChartPoint>& drawn, const QString& caption) {
    auto* series = new QLineSeries;
    series->setName(caption);
    auto* categories = new QCategoryAxis;
    categories->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int i = 0; i < drawn.size(); ++i) {
        // x is the point's index, and the category axis puts each label at that same index.
        series->append(i, roundForDisplay(drawn[i].value, 2));
        categories->append(drawn[i].label, i);
    }
    series->setPointsVisible(true);
    if (chk3D->isChecked()) {
        QPen pen = series->pen();
        pen.setWidth(4);
        series->setPen(pen);
    }
    chart_->addSeries(series);
    // Half a step is padded at each end. qMax keeps the range non-empty: with no points it is -0.5
    // to 0.5.
    categories->setRange(-0.5, qMax(0.5, drawn.size() - 0.5));
    categories->setTruncateLabels(false);
    if (drawn.size() > 8)
        categories->setLabelsAngle(-90);
    chart_->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart_->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    values->applyNiceNumbers();
    // Each point's value in money text above it; upright when the points stand
    // close, so that neighbours do not overlap.
    const bool upright = drawn.size() > 8;
    for (int i = 0; i < drawn.size(); ++i) {
        // Each text is a child item of the chart, and its data point is kept beside it so
        // placePointLabels can map it again after every layout.
        auto* text = new QGraphicsSimpleTextItem(valueText(drawn[i].value), chart_);
        if (upright)
            text->setRotation(-90);
        pointLabels_.append({text, series->at(i)});
    }
    // Placed once now, because plotAreaChanged is not sent when the plot area stays the same size.
    placePointLabels();
}

// mapToPosition turns the data point into chart coordinates. Flat text is centred over the point
// with its bottom 6 above it. Text turned -90 runs upward from its position, and its height lies
// to the right, so shifting left by half the height centres it, and it starts 8 above the point.
void TfrmMapAuto::placePointLabels() {
    for (const auto& [text, point] : pointLabels_) {
        const QPointF at = chart_->mapToPosition(point);
        const QRectF box = text->boundingRect();
        if (text->rotation() != 0)
            text->setPos(at.x() - box.height() / 2, at.y() - 8);
        else
            text->setPos(at.x() - box.width() / 2, at.y() - box.height() - 6);
    }
}

void TfrmMapAuto::drawPie(const QVector<ChartPoint>& drawn) {
    auto* series = new QPieSeries;
    for (const ChartPoint& p : drawn)
        series->append(p.label, qMax(0.0, p.value));
    series->setPieSize(0.62);
    const bool depth = chk3D->isChecked();
    chart_->addSeries(series);
    // Slices too thin for a readable label are named by the legend alone.
    static const QColor colours[] = {0x3a7cc8, 0xe8833a, 0x5aa55a, 0xd64545, 0x8c6bc8,
                                     0x8c564b, 0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf};
    int n = 0;
    for (QPieSlice* slice : series->slices()) {
        slice->setLabel(
            QStringLiteral("%1 %2%").arg(slice->label(), valueText(slice->percentage() * 100)));
        // Labels appear only on slices of at least 3%.
        slice->setLabelVisible(slice->percentage() >= 0.03);
        // The slice of the rows left out is grey.
        const bool rest = drawn.size() > kMostPoints && n == kMostPoints;
        const QColor colour = rest ? QColor(0xa0a0a0) : colours[n % std::size(colours)];
        ++n;
        slice->setBrush(shaded(colour, depth));
        slice->setBorderColor(depth ? colour.darker(180) : QColor(Qt::white));
    }
}

// Called by draw() as well, because the font depends on the chart kind; the legend checkbox calls
// it alone, without redrawing.
void TfrmMapAuto::applyLegend() {
    chart_->legend()->setVisible(chkLegend->isChecked());
    chart_->legend()->setAlignment(Qt::AlignRight);
    // A pie's legend names every slice: a smaller font keeps them all in view.
    QFont font = this->font();
    if (cmbMapType->currentIndex() == int(ChartKind::Pie))
        font.setPointSizeF(font.pointSizeF() * 0.85);
    chart_->legend()->setFont(font);
}

// The view's size is scaled into the page keeping its shape, and the window is set to the view's
// rect, so render maps widget pixels onto that area. E.g. 760x560 on a 1000x700 page scales by
// min(1.316, 1.25) to 950x700.
void TfrmMapAuto::printTo(QPrinter* printer) {
    QPainter painter(printer);
    const QRect page = painter.viewport();
    QSize size = view_->size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(view_->rect());
    view_->render(&painter);
}

void TfrmMapAuto::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    // The preview sends paintRequested each time it renders or prints, so printTo runs once per
    // request.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { printTo(p); });
    preview.exec();
}

bool TfrmMapAuto::savePicture(const QString& file) {
    // The suffix test ignores case. Any other suffix, or none, is written as BMP whatever the file
    // name says.
    const bool png =
        QFileInfo(file).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
    return view_->grab().save(file, png ? "PNG" : "BMP");
}

void TfrmMapAuto::saveToChosenFile() {
    const QString file = prompts().saveFile(
        this, QStringLiteral("选择存储位置以及图片文件名称"),
        QStringLiteral("Bitmaps (*.bmp)|*.bmp|PNG 图片 (*.png)|*.png"), QStringLiteral("BMP"));
    // An empty name means the choice was cancelled, so nothing is saved.
    if (file.isEmpty())
        return;
    if (!savePicture(file))
        prompts().message(this, QStringLiteral("图片文件保存失败：") + file,
                          PromptService::Icon::Error);
}

TfrmMapAuto* OpenMapAuto(QWidget* parent, const QString& title, const QString& labelField,
                         const QStringList& measures, ChartKind kind, ListGridModel* list) {
    auto* window = new TfrmMapAuto(title, labelField, measures, kind, list, parent);
    // Closing deletes the window, which is why the caller gets it back without owning it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = window->size().boundedTo(area.size());
        window->resize(size);
        // QRect::right() is left + width - 1, so the +1 puts the window flush with the right edge.
        // E.g. with an area from x 0 and 1920 wide, a 760-wide window goes to x 1160. It is
        // centred vertically in the area.
        window->move(area.right() - size.width() + 1,
                     area.top() + (area.height() - size.height()) / 2);
    }
    window->show();
    return window;
}

}  // namespace kelvane
