#pragma once

#include "TDrawerPresentation.h"

#include <QWidget>

class QKeyEvent;
class QParallelAnimationGroup;
class QPropertyAnimation;
class TMasterButton;
class TShade;

// The drawer at the window's left edge, opened and closed by its master button. As a
// navigation pane it lies below the top bar over the content, closed at width 0; opening
// widens it to 250 while a shade darkens the whole window behind it, and a press anywhere
// on the shade closes it again. Opening gives the focus to its first control; while it is open
// the keyboard stays in it: Tab and Shift+Tab go round its controls, the focus never rests
// under the shade, and Escape closes it and gives the focus back to the master button.
class TMultiView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int extent READ extent WRITE setExtent)

public:
    static constexpr int OpenWidth = 250;
    static constexpr int CollapsedWidth = 0;
    static constexpr int ContentMargin = 5;
    static constexpr int OpeningTime = 250; // milliseconds
    static constexpr int ClosingTime = 125;
    static constexpr qreal ShadeOpacity = 0.3;

    // Stands in `window`, just below `topBar`.
    TMultiView(QWidget* window, QWidget* topBar);

    void SetMasterButton(TMasterButton* button);
    // The widget that fills the open drawer, less the margins on its sides and at its bottom.
    void SetContent(QWidget* content);

    TDrawerPresentation Presentation() const noexcept { return FPresentation; }
    // Open or opening.
    bool IsOpen() const noexcept;

    void OpenDrawer();
    void CloseDrawer();
    void ToggleDrawer();

    int extent() const { return width(); }
    void setExtent(int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    enum class TState { Closed, Opening, Open, Closing };

    void Animate(int toWidth, qreal toOpacity, int duration);
    void Finished();
    void PlaceInWindow();
    bool TakeKey(const QKeyEvent& key);
    QList<QWidget*> TabStops() const;
    void FocusNext(bool forward);
    void KeepFocusInside(QWidget* old, QWidget* now);

    TDrawerPresentation FPresentation;
    TState FState = TState::Closed;
    QWidget* FTopBar;
    QWidget* FContent = nullptr;
    TMasterButton* FMasterButton = nullptr;
    TShade* FShade;
    QParallelAnimationGroup* FAnimation;
    QPropertyAnimation* FWidening;
    QPropertyAnimation* FFading;
};
