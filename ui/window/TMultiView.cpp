#include "TMultiView.h"

#include "TMasterButton.h"
#include "TShade.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <algorithm>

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
    connect(qApp, &QApplication::focusChanged, this, &TMultiView::KeepFocusInside);
    setExtent(CollapsedWidth);
    hide();
}

void TMultiView::SetMasterButton(TMasterButton* button) {
    FMasterButton = button;
    connect(button, &QAbstractButton::clicked, this, &TMultiView::ToggleDrawer);
}

void TMultiView::SetContent(QWidget* content) {
    FContent = content;
    FContent->setParent(this);
    FContent->setGeometry(ContentMargin, 0, OpenWidth - 2 * ContentMargin,
                          std::max(height() - ContentMargin, 0));
}

bool TMultiView::IsOpen() const noexcept {
    return FState == TState::Opening || FState == TState::Open;
}

// The focused control gives the focus up first, so that an age being typed is committed; the
// drawer's first control takes it at once, so that what is typed next is not lost.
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
    if (FMasterButton)
        FMasterButton->SetExpanded(true);
    FocusNext(true);
    Animate(OpenWidth, ShadeOpacity, OpeningTime);
}

void TMultiView::CloseDrawer() {
    if (!IsOpen())
        return;
    FState = TState::Closing;
    if (FMasterButton)
        FMasterButton->SetExpanded(false);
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

// The window gets the keys pressed while no control has the focus, as after opening, and
// those its controls leave, as Escape in an edit.
bool TMultiView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        PlaceInWindow();
    if (watched == parent() && event->type() == QEvent::KeyPress && IsOpen())
        return TakeKey(*static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

// The content keeps the open drawer's width throughout, so that the opening drawer reveals
// it rather than squeezing it. It stops short of the window's bottom edge as of the drawer's
// sides: a frame drawn on the window's last row reads as cut off.
void TMultiView::resizeEvent(QResizeEvent*) {
    if (FContent)
        FContent->resize(OpenWidth - 2 * ContentMargin, std::max(height() - ContentMargin, 0));
}

// Tab and Shift+Tab from a control of the open drawer.
bool TMultiView::focusNextPrevChild(bool next) {
    if (!IsOpen())
        return QWidget::focusNextPrevChild(next);
    FocusNext(next);
    return true;
}

// Only Tab, Shift+Tab and Escape have a meaning in the open drawer; the window's own controls
// get no key while it is open.
bool TMultiView::TakeKey(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Tab:
        FocusNext(!(key.modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Backtab:
        FocusNext(false);
        return true;
    case Qt::Key_Escape:
        CloseDrawer();
        if (FMasterButton)
            FMasterButton->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

// The drawer's controls that Tab reaches, in the window's tab order.
QList<QWidget*> TMultiView::TabStops() const {
    QList<QWidget*> stops;
    QWidget* const top = window();
    for (QWidget* w = top->nextInFocusChain(); w != top; w = w->nextInFocusChain())
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(this))
            stops << w;
    return stops;
}

// From the last control round to the first, and back; from none, to the first or the last.
void TMultiView::FocusNext(bool forward) {
    const QList<QWidget*> stops = TabStops();
    if (stops.isEmpty())
        return;
    const qsizetype count = stops.size();
    const qsizetype at = stops.indexOf(window()->focusWidget());
    qsizetype to = forward ? 0 : count - 1;
    if (at >= 0)
        to = (at + (forward ? 1 : count - 1)) % count;
    stops[to]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// The window gives the focus to its first control when it is activated again with none
// focused; under the shade, that control could then be triggered from the keyboard.
void TMultiView::KeepFocusInside(QWidget* old, QWidget* now) {
    if (!IsOpen() || !now || now->window() != window() || isAncestorOf(now))
        return;
    const QList<QWidget*> stops = TabStops();
    if (old && stops.contains(old))
        old->setFocus(Qt::OtherFocusReason);
    else if (!stops.isEmpty())
        stops.front()->setFocus(Qt::OtherFocusReason);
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
