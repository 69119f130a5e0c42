#include "TMultiView.h"

#include "TShade.h"

#include <QAbstractButton>
#include <QEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace {

// The window runs on desktops, where Qt tells no tablets or phones apart; they would be
// recognised here.
TDevice ThisDevice() {
    return TDevice{};
}

} // namespace

// Only the navigation pane, the desktop's presentation, is built: the device is always a
// desktop here, so the docked panel and the sliding drawer of tablets and phones are never
// chosen. The presentation is still worked out and reported, and any other one the drawer
// were given would behave as the navigation pane.
TMultiView::TMultiView(QWidget* window, QWidget* topBar)
    : QWidget(window)
    , FPresentation(ChooseDrawerPresentation(ThisDevice()))
    , FTopBar(topBar)
    , FShade(new TShade(window))
    , FAnimation(new QParallelAnimationGroup(this))
    , FWidening(new QPropertyAnimation(this, "extent", FAnimation))
    , FFading(new QPropertyAnimation(FShade, "opacity", FAnimation)) {
    setAttribute(Qt::WA_StyledBackground);
    FWidening->setEasingCurve(QEasingCurve::OutQuart);
    connect(FAnimation, &QAbstractAnimation::finished, this, &TMultiView::Finished);
    connect(FShade, &TShade::Pressed, this, &TMultiView::CloseDrawer);
    window->installEventFilter(this);
    setExtent(CollapsedWidth);
    hide();
}

void TMultiView::SetMasterButton(QAbstractButton* button) {
    connect(button, &QAbstractButton::clicked, this, &TMultiView::ToggleDrawer);
}

void TMultiView::SetContent(QWidget* content) {
    FContent = content;
    FContent->setParent(this);
    FContent->setGeometry(ContentMargin, 0, OpenWidth - 2 * ContentMargin, height());
}

bool TMultiView::IsOpen() const noexcept {
    return FState == TState::Opening || FState == TState::Open;
}

// The focused control gives the focus up first, so that an age being typed is committed.
void TMultiView::OpenDrawer() {
    if (IsOpen())
        return;
    if (QWidget* focused = window()->focusWidget())
        focused->clearFocus();
    PlaceInWindow();
    FShade->show();
    FShade->raise();
    show();
    raise();
    FState = TState::Opening;
    Animate(OpenWidth, ShadeOpacity, OpeningTime);
}

void TMultiView::CloseDrawer() {
    if (!IsOpen())
        return;
    FState = TState::Closing;
    Animate(CollapsedWidth, 0, ClosingTime);
}

void TMultiView::ToggleDrawer() {
    if (IsOpen())
        CloseDrawer();
    else
        OpenDrawer();
}

void TMultiView::setExtent(int width) {
    resize(width, height());
}

bool TMultiView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        PlaceInWindow();
    return QWidget::eventFilter(watched, event);
}

// The content keeps the open drawer's width throughout, so that the opening drawer reveals
// it rather than squeezing it.
void TMultiView::resizeEvent(QResizeEvent*) {
    if (FContent)
        FContent->resize(OpenWidth - 2 * ContentMargin, height());
}

void TMultiView::Animate(int toWidth, qreal toOpacity, int duration) {
    FAnimation->stop();
    FWidening->setDuration(duration);
    FWidening->setStartValue(width());
    FWidening->setEndValue(toWidth);
    FFading->setDuration(duration);
    FFading->setStartValue(FShade->opacity());
    FFading->setEndValue(toOpacity);
    FAnimation->start();
}

void TMultiView::Finished() {
    if (FState == TState::Opening) {
        FState = TState::Open;
        return;
    }
    FState = TState::Closed;
    FShade->hide();
    hide();
}

// Below the top bar down to the window's bottom; the shade covers the whole window.
void TMultiView::PlaceInWindow() {
    const QRect area = parentWidget()->rect();
    const int top = FTopBar->geometry().bottom() + 1;
    setGeometry(0, top, width(), area.height() - top);
    FShade->setGeometry(area);
}
