/*
 * Makes a window open no larger than the free area of its screen. keepWithinScreen installs a
 * ScreenFit filter on the window, and on the window's first Show event the filter resizes it to
 * openingSize. The filter is a child of the window, so it is destroyed with it. A second call
 * finds the filter by its object name and adds nothing. The screen is taken from the parent when
 * there is one.
 */
#include "frame/screen_fit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace kelvane {

namespace {

// Sizes its window once, when it is first shown (dialogs then centre themselves
// within the same free area).
class ScreenFit : public QObject {
  public:
    explicit ScreenFit(QWidget* window) : QObject(window) {
        setObjectName(QStringLiteral("screenFit"));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returns false so the Show event still reaches the window; fitted_ keeps later shows from
        // undoing a size the user has chosen since.
        if (event->type() != QEvent::Show || fitted_)
            return false;
        fitted_ = true;
        auto* window = static_cast<QWidget*>(watched);
        const QWidget* owner = window->parentWidget() ? window->parentWidget() : window;
        if (const QScreen* screen = owner->screen())
            window->resize(openingSize(window, screen->availableGeometry()));
        return false;
    }

  private:
    bool fitted_ = false;
};

}  // namespace

QSize openingSize(const QWidget* window, const QRect& available) {
    // WA_Resized means code already gave the window a size, so that size is used instead of the
    // size hint. For example, asking for 1200x900 on a 1366x728 area gives 1200x694 after the
    // frame allowance, unless the minimum is larger.
    const QSize asked = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
    return asked.boundedTo(available.size() - kWindowFrameAllowance).expandedTo(minimum);
}

void keepWithinScreen(QWidget* window) {
    if (window->findChild<ScreenFit*>(QStringLiteral("screenFit"), Qt::FindDirectChildrenOnly))
        return;
    window->installEventFilter(new ScreenFit(window));
}

}  // namespace kelvane
