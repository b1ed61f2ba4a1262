// The status strip along the bottom of the main window: one box per
// connection slot, its activity square and Transfer Terminate button, and the
// Copy Mode, Go Home and Previous Menu buttons; and the filler that sits in
// the corner between the two scroll bars.
#pragma once

#include "net/connection_table.h"
#include "platform/command_id.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;

namespace corvane {

// The label of a byte count: "1023", "1K", "1023K", "1M".
QString FormatByteCount(uint32_t count);

// A button drawn from two images: normal and held down.
class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    ImageButton(int id, QWidget* parent);
    int Id() const { return id_; }
    void SetImages(const QPixmap& normal, const QPixmap& pressed);
    const QPixmap& NormalImage() const { return normal_; }
    const QPixmap& PressedImage() const { return pressed_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int id_;
    QPixmap normal_;
    QPixmap pressed_;
};

class CGopherStatusArea : public QWidget, public SlotObserver {
    Q_OBJECT
public:
    static constexpr int kControlId = 1000;
    static constexpr int kSlotButton0 = 720; // 720, 721, 722
    static constexpr int kCopyModeButton = 703;
    static constexpr int kHomeButton = 701;
    static constexpr int kPreviousButton = 700;
    // The commands the right-hand buttons send to the owner.
    static constexpr int kCopyModeCommand = ToInt(CommandId::CopyMode);
    static constexpr int kGoHomeCommand = ToInt(CommandId::GoHome);
    static constexpr int kPreviousMenuCommand = ToInt(CommandId::PreviousMenu);

    // The images the owner hands in; "previous" gives every button's size.
    struct Images {
        QPixmap previous, previousPressed;
        QPixmap home, homePressed;
    };
    using CommandSink = std::function<void(int command)>;

    // Registers itself as the connection table's slot observer.
    CGopherStatusArea(QWidget* parent, const Images& images, CommandSink sendCommand);
    ~CGopherStatusArea() override;

    void OnSlotChanged(int slot, SlotState before, SlotState after) override;
    void ShowCopyMode(bool on);
    // Moves the strip and lays out its boxes and buttons.
    void LayoutStrip(int x, int y, int width, int height);

    // Transfer Terminate for that slot (what buttons 720-722 do).
    void OnSlotButton(int slot);

    // What is shown, for the owner and for tests.
    QString SlotLabel(int slot) const { return labels_.at(slot); }
    // What a screen reader hears of a slot ("Connection 1: receiving, 34K
    // from gopher.example.org"); its button carries it.
    QString SlotAccessibleName(int slot) const;
    bool CopyModeShown() const { return copyModeShown_; }
    int BoxWidth() const { return boxWidth_; }
    // How many slots, from slot 0, the strip's width leaves room for.
    int ShownSlots() const { return shownSlots_; }
    int StripHeight() const { return stripHeight_; }
    const QFont& LabelFont() const { return labelFont_; }
    QRect LabelBox(int slot) const;
    QRect ActivitySquare(int slot) const;
    ImageButton* Button(int id) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QSize ButtonSize() const;
    // The named image in the strip's palette.
    QPixmap ButtonImage(const char* name) const;
    // Draws every button's images anew in the strip's palette.
    void ReloadImages();
    // The text slot shows after a change from `before` to `after`.
    QString LabelFor(int slot, SlotState before, SlotState after) const;
    void FitSlots();
    void NameSlotButton(int slot);
    void PlaceButtons();

    CommandSink sendCommand_;
    Images images_;
    std::array<QString, kSlotCount> labels_;
    std::array<SlotState, kSlotCount> states_{Idle, Idle, Idle};
    std::array<ImageButton*, kSlotCount> slotButtons_{};
    ImageButton* copyModeButton_ = nullptr;
    ImageButton* homeButton_ = nullptr;
    ImageButton* previousButton_ = nullptr;
    bool copyModeShown_ = false;
    int stripWidth_ = 0;
    int stripHeight_ = 0;
    QFont labelFont_;
    bool fontCreated_ = false;
    static constexpr int kSlotGap = 40;
    int fullBoxWidth_ = 60;
    int boxWidth_ = 60;
    int shownSlots_ = kSlotCount;
};

// The "TransferDlg" dialog: Abort (447) and End (453) close it with that id
// as the result, Cancel (2) with 0.
class TransferTerminateDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAbortId = 447;
    static constexpr int kEndId = 453;
    static constexpr int kCancelId = 2;

    TransferTerminateDialog(const SlotInfo& info, QWidget* parent);
    QAbstractButton* Button(int id) const;
    QString NameText() const;
    QString PeerText() const;

private:
    QLabel* name_ = nullptr; // text 715
    QLabel* peer_ = nullptr; // text 716
    QAbstractButton* abort_ = nullptr;
    QAbstractButton* end_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
};

// The plain filler window "GopherFillArea" in the scroll-bar corner.
class CGopherFillArea : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 1001;
    explicit CGopherFillArea(QWidget* parent);
};

} // namespace corvane
