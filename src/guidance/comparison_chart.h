#pragma once

#include <QDialog>
#include <QPointF>
#include <QPointer>
#include <QStringList>

#include "guidance/chart_points.h"

class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QGraphicsSimpleTextItem;
class QPrinter;

namespace kelvane {

class ListGridModel;

enum class ChartKind { Bar = 0, Line = 1, Pie = 2 };

// "自动对比图": one numeric column of a statistics list drawn as bars, a line or
// a pie, one point per row labelled by a name column. It reads the caller's
// list, as the list shows it, whenever it draws.
class TfrmMapAuto : public QDialog {
    Q_OBJECT
  public:
    // Lists longer than this draw their largest values only (a pie adds the rest
    // as one slice): more labels cannot be read.
    static constexpr int kMostPoints = 20;

    TfrmMapAuto(const QString& title, const QString& labelField, const QStringList& measures,
                ChartKind kind, ListGridModel* list, QWidget* parent = nullptr);

    QChart* chart() const { return chart_; }
    // The points of the chosen measure as drawn now.
    QVector<ChartPoint> points() const;
    // Draws the chart again from the list with the selectors' choice.
    void draw();
    // "打印": the chart on a page of the printer.
    void printTo(QPrinter* printer);
    // "输出文件": the picture in the file; PNG for ".png", else BMP.
    bool savePicture(const QString& file);

  private:
    void print();
    void saveToChosenFile();
    void drawBars(const QVector<ChartPoint>& points, const QString& caption);
    void drawLine(const QVector<ChartPoint>& points, const QString& caption);
    void drawPie(const QVector<ChartPoint>& points);
    void applyLegend();
    // Keeps the line's value labels above their points when the plot moves.
    void placePointLabels();

    QString labelField_;
    QPointer<ListGridModel> list_;
    QComboBox* cmbCountItem = nullptr;
    QComboBox* cmbMapType = nullptr;
    QCheckBox* chk3D = nullptr;
    QCheckBox* chkLegend = nullptr;
    QChart* chart_ = nullptr;
    QChartView* view_ = nullptr;
    QList<std::pair<QGraphicsSimpleTextItem*, QPointF>> pointLabels_;
};

// Opens the chart without waiting and returns at once; the window stays on top
// at the right edge of the screen and closes itself.
TfrmMapAuto* OpenMapAuto(QWidget* parent, const QString& title, const QString& labelField,
                         const QStringList& measures, ChartKind kind, ListGridModel* list);

}  // namespace kelvane
