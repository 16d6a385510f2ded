// The command window.
#include "gui/command/CommandWindow.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QWindow>
#include <string_view>

#include "core/base/UiHooks.h"
#include "core/command/CommandInterpreter.h"
#include "core/device/DeviceModel.h"
#include "core/sheet/LadderSheet.h"
#include "gui/events/ErrorHandler.h"
#include "gui/view/ImageList.h"
#include "paint/view/ViewColours.h"
#include "paint/view/ViewFonts.h"

namespace vornlet {
namespace {

QToolButton* PictureButton(QWidget* parent, const char* name, int x, int picture) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIcon(ImageList1(picture));
    button->setIconSize(QSize(ImageListSize, ImageListSize));
    button->setGeometry(x, 0, 23, 22);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The hint names the range of the bit device whose letter starts the text.
QString HintFor(QChar typed) {
    const std::string range = DeviceRangeHint(typed.toUpper().toLatin1());
    if (range.empty())
        return {};
    return QStringLiteral("Help:> ") + QString::fromLatin1(range) + QStringLiteral("  ") +
           QString::fromLatin1(OutputInstructionHint());
}

QString ConvertLetters(QString text) {
    constexpr std::string_view converted = "xymstcerplfcrkd";
    for (QChar& ch : text) {
        if (ch.unicode() < 128 && converted.find(ch.toLatin1()) != std::string_view::npos) {
            ch = QChar(ch.unicode() - 32);
        }
    }
    return text;
}

}  // namespace

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      runCommand_([] { PlaceElementCommand(nullptr, false); }) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("CMD INPUT"));
    setFixedSize(336, 49);
    move(415, 518);
    setFont(SheetFont());
    QPalette face = palette();
    face.setColor(QPalette::Window, clBtnFace);
    setPalette(face);
    setAutoFillBackground(true);

    toolBar1_ = new QFrame(this);
    toolBar1_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar1_->setGeometry(0, 0, 336, 23);
    toolButton1_ = PictureButton(toolBar1_, "ToolButton1", 0, toolButton1Picture_);

    edit1_ = new QLineEdit(toolBar1_);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(23, 0, 262, 22);
    edit1_->setFrame(false);
    edit1_->setFont(FixedsysFont());
    QPalette green = edit1_->palette();
    green.setColor(QPalette::Text, clGreen);
    edit1_->setPalette(green);
    edit1_->installEventFilter(this);
    connect(edit1_, &QLineEdit::textChanged, this, &TForm2::Edit1Change);

    toolButton2_ = PictureButton(toolBar1_, "ToolButton2", 285, 16);
    connect(toolButton2_, &QToolButton::clicked, this, Handler([this] { ToolButton2Click(); }));
    toolButton3_ = PictureButton(toolBar1_, "ToolButton3", 308, 17);
    connect(toolButton3_, &QToolButton::clicked, this, &TForm2::ToolButton3Click);

    panel1_ = new QLabel(QStringLiteral("Help:>"), this);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel1_->setGeometry(0, 23, 336, 26);
    panel1_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel1_->setFont(FixedsysFont());
    QPalette purple = panel1_->palette();
    purple.setColor(QPalette::WindowText, clPurple);
    panel1_->setPalette(purple);
    panel1_->installEventFilter(this);

    setFocusProxy(edit1_);
    Hooks().commandText = [this] { return edit1_->text().toLatin1().toStdString(); };
    Hooks().setCommandText = [this](const std::string& text) {
        edit1_->setText(QString::fromLatin1(text));
    };
    Hooks().hideCommandWindow = [this] { hide(); };
}

TForm2::~TForm2() {
    Hooks().commandText = {};
    Hooks().setCommandText = {};
    Hooks().hideCommandWindow = {};
}

void TForm2::ShowCommandWindow() {
    show();
    raise();
    activateWindow();
    // A window already shown and active gets neither event again, yet each showing stands for
    // an activation: the picture follows the element chosen since.
    FormActivate();
    edit1_->setFocus();
}

bool TForm2::event(QEvent* event) {
    // Activation does not come on every platform when a window is shown, so showing counts
    // as activating too; setting the picture twice is harmless.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
        FormActivate();
    }
    return QWidget::event(event);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit1_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The interpreter's errors end at the handler's edge, never inside the toolkit.
        RunHandler([&] { Edit1KeyDown(key->key()); });
        // A shortcut such as Ctrl+X carries its letter as text but types nothing; with Alt
        // as well it is AltGr on some systems, which does type.
        const Qt::KeyboardModifiers held = key->modifiers();
        const bool shortcut =
            (held & (Qt::ControlModifier | Qt::MetaModifier)) && !(held & Qt::AltModifier);
        if (!shortcut)
            Edit1KeyPress(key->text());
        return false;
    }
    if (watched == panel1_)
        return Panel1Mouse(event);
    return QWidget::eventFilter(watched, event);
}

void TForm2::FormActivate() {
    // The picture of a kind typed here, the same as its main toolbar button; any other kind
    // leaves the picture as it was.
    const ElementTraits* traits = TraitsOf(PendingKind);
    if (traits == nullptr || !IsTyped(traits->operands.form))
        return;
    toolButton1Picture_ = traits->picture;
    toolButton1_->setIcon(ImageList1(toolButton1Picture_));
    const std::string_view prompt = traits->operands.prompt;
    edit1_->setToolTip(QString::fromLatin1(prompt.data(), static_cast<qsizetype>(prompt.size())));
}

void TForm2::Edit1Change() {
    const QString text = edit1_->text();
    const QString converted = ConvertLetters(text);
    // The write raises the change once more, which finds nothing left to convert.
    if (converted != text)
        edit1_->setText(converted);
    edit1_->deselect();
    edit1_->setCursorPosition(static_cast<int>(edit1_->text().size()));
}

void TForm2::Edit1KeyDown(int key) {
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !edit1_->text().isEmpty()) {
        RunTyped();
    } else if (key == Qt::Key_Escape) {
        hide();
        emit dismissed();
    }
}

void TForm2::RunTyped() {
    const std::string reason = CommandRefusal(edit1_->text().toLatin1().toStdString(), names_);
    if (!reason.empty()) {
        panel1_->setText(QStringLiteral("Refused:> ") + QString::fromLatin1(reason));
        return;
    }
    runCommand_();
}

void TForm2::Edit1KeyPress(const QString& typed) {
    for (const QChar ch : typed) {
        const QString hint = HintFor(ch);
        if (!hint.isEmpty())
            panel1_->setText(hint);
    }
}

void TForm2::ToolButton2Click() {
    RunTyped();
}

void TForm2::SetCommandRunner(std::function<void()> runner) {
    runCommand_ = runner ? std::move(runner)
                         : std::function<void()>([] { PlaceElementCommand(nullptr, false); });
}

void TForm2::ToolButton3Click() {
    hide();
}

bool TForm2::Panel1Mouse(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // Where the window system can move the window itself, let it: some do not let a
            // program place its own windows. Window systems move only with the left button
            // held, so with any other button, and where that fails, follow the pointer here.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && windowHandle() &&
                windowHandle()->startSystemMove()) {
                return true;
            }
            dragButton_ = mouse->button();
            dragStartGlobal_ = mouse->globalPosition().toPoint();
            dragStartWindow_ = pos();
            return true;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (dragButton_ == Qt::NoButton || !(mouse->buttons() & dragButton_))
                return false;
            move(dragStartWindow_ + (mouse->globalPosition().toPoint() - dragStartGlobal_));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const bool ends = static_cast<QMouseEvent*>(event)->button() == dragButton_;
            if (ends)
                dragButton_ = Qt::NoButton;
            return ends;
        }
        default:
            return false;
    }
}

}  // namespace vornlet
