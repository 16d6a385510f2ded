// The verify window: the invariant rows, their proofs on the compiled diagram, and the play of
// a counterexample in live mode.
#include "gui/app/VerifyWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "core/plc/PlcProgram.h"
#include "gui/events/ErrorHandler.h"

namespace vornlet {

namespace {

// Shows the invariants of the hooks' list as table rows, with one outcome slot a row kept beside
// them. Run compiles the diagram, parses and proves each row and stores what came out; a row that
// fails enables the play button, which hands its counterexample to the live-mode hook and then
// shows the devices the invariant reads. Editing a row drops its outcome, and a rebuilt table or a
// changed diagram drops them all, since an outcome belongs to one text and one program. The
// filling flag marks the window's own writes to the table, which the edit handler must skip.
constexpr DeviceType kBitTypes[] = {DeviceType::X, DeviceType::Y, DeviceType::M,
                                    DeviceType::S, DeviceType::T, DeviceType::C};
constexpr DeviceType kWordTypes[] = {DeviceType::D, DeviceType::T, DeviceType::C};

// The device whose memory index this is: the bits and the words hold 256 of each type, in
// the order of the lists above.
Operand BitDevice(int index) {
    // Index 259 gives 259 / 256 = 1, the type Y, and 259 % 256 = 3, its device 3. The index must
    // lie below 6 * 256 = 1536, the end of the type list.
    return {kBitTypes[index / kDeviceCount], index % kDeviceCount};
}

std::optional<Operand> WordDevice(int index) {
    // Three word types make 768 device words: index 300 is T 44 (300 / 256 = 1, rest 44), while
    // 768 / 256 = 3 is past the list and names no device.
    if (index / kDeviceCount >= static_cast<int>(std::size(kWordTypes)))
        return std::nullopt;  // a constant of the program
    return Operand{kWordTypes[index / kDeviceCount], index % kDeviceCount};
}

// "Y000=1 D000=7": the devices the invariant reads, as the image holds them.
QString DeviceValues(const proof::Invariant& invariant, const DeviceImage& image) {
    // The sets drop repeats and keep index order, so the text lists the bits first and then the
    // words. A timer or counter can appear twice, once with its bit and once with its word.
    std::set<int> bits;
    std::set<int> words;
    invariant.Devices(bits, words);
    QStringList values;
    for (const int index : bits) {
        values << QStringLiteral("%1=%2")
                      .arg(QString::fromLatin1(OperandText(BitDevice(index))))
                      .arg(image.bits[static_cast<size_t>(index)]);
    }
    for (const int index : words) {
        if (const std::optional<Operand> device = WordDevice(index)) {
            values << QStringLiteral("%1=%2")
                          .arg(QString::fromLatin1(OperandText(*device)))
                          .arg(image.words[static_cast<size_t>(index)]);
        }
    }
    return values.join(u' ');
}

// The wait cursor while the proofs run, whatever ends them.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take away an override that it never set.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString ResultText(const proof::VerifyResult& result) {
    switch (result.verdict) {
        case proof::Verdict::Holds:
            return QStringLiteral("holds");
        case proof::Verdict::Unknown:
            return QStringLiteral("unknown: ") + QString::fromLatin1(result.reason);
        case proof::Verdict::Fails:
            break;
    }
    const proof::Counterexample& c = result.counterexample;
    // Scans count from 0, so a counterexample of 5 scans fails after scan 4. One of no scans is
    // broken by the starting state and needs its own text, or it would read as scan -1.
    if (c.scans == 0)
        return QStringLiteral("fails at the start");
    return QStringLiteral("fails after scan %1 (%2 scans at %3 ms)")
        .arg(c.scans - 1)
        .arg(c.scans)
        .arg(c.scanMs);
}

}  // namespace

// The hooks hold the invariant list by reference, so the list must outlive the window and every
// change here is made in the owner's list.
VerifyWindow::VerifyWindow(VerifyHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window),
      hooks_(std::move(hooks)),
      table_(new QTableWidget(0, 2, this)),
      add_(new QPushButton(QStringLiteral("&Add"), this)),
      remove_(new QPushButton(QStringLiteral("&Remove"), this)),
      run_(new QPushButton(QStringLiteral("R&un"), this)),
      play_(new QPushButton(QStringLiteral("&Play"), this)),
      violation_(new QLabel(this)) {
    setObjectName(QStringLiteral("VerifyWindow"));
    setWindowTitle(QStringLiteral("Verify"));
    // The window answers while a proof runs no longer than this.
    budget_.maxSeconds = 30;
    table_->setObjectName(QStringLiteral("Invariants"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Invariant"), QStringLiteral("Result")});
    table_->horizontalHeader()->setSectionResizeMode(kInvariantColumn, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(kResultColumn, QHeaderView::Stretch);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    add_->setObjectName(QStringLiteral("AddInvariant"));
    remove_->setObjectName(QStringLiteral("RemoveInvariant"));
    run_->setObjectName(QStringLiteral("RunInvariants"));
    play_->setObjectName(QStringLiteral("PlayCounterexample"));
    violation_->setObjectName(QStringLiteral("Violation"));
    violation_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {add_, remove_, run_, play_})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addWidget(violation_);
    layout->addLayout(buttons);
    resize(640, 320);
    connect(add_, &QPushButton::clicked, this, Handler([this] { Add(); }));
    connect(remove_, &QPushButton::clicked, this, Handler([this] { RemoveCurrent(); }));
    connect(run_, &QPushButton::clicked, this, Handler([this] { Run(); }));
    connect(play_, &QPushButton::clicked, this, Handler([this] { PlayCurrent(); }));
    connect(table_, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { RunHandler([&] { Edited(item); }); });
    // The buttons depend on the current row's outcome, so they are decided again whenever another
    // cell becomes current.
    connect(table_, &QTableWidget::currentCellChanged, this, [this] { FollowCurrent(); });
    // This comes last because it writes to the table, the label and the buttons, which must all
    // exist by then.
    Rebuild();
}

void VerifyWindow::Rebuild() {
    // Putting an item into the table raises itemChanged, which would otherwise come back to Edited
    // as if the user had typed it.
    filling_ = true;
    table_->setRowCount(0);
    for (const std::string& text : hooks_.invariants) {
        const int row = table_->rowCount();
        table_->insertRow(row);
        table_->setItem(row, kInvariantColumn, new QTableWidgetItem(QString::fromStdString(text)));
        ShowResult(row, {});
    }
    filling_ = false;
    // The rows stand now, so the outcome slots can be sized to the list and the buttons set.
    Clear();
    // Clear empties this label, so the problem text has to be written after it.
    violation_->setText(hooks_.problem());
}

// Drops results but keeps the rows. The assignment also resizes the slots to the list, which Run
// and Edited rely on when they index by row.
void VerifyWindow::Clear() {
    outcomes_.assign(hooks_.invariants.size(), std::nullopt);
    for (int row = 0; row < table_->rowCount(); ++row)
        ShowResult(row, {});
    violation_->clear();
    FollowCurrent();
}

void VerifyWindow::ShowResult(int row, const QString& text) {
    // The flag is saved and put back rather than set to false, because Rebuild calls this in its
    // own loop and still needs it set for the rows that follow.
    const bool filling = filling_;
    filling_ = true;
    auto* item = new QTableWidgetItem(text);
    // Only the invariant column is for typing; a result is read-only.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    table_->setItem(row, kResultColumn, item);
    filling_ = filling;
}

// Appends an empty invariant and opens its cell for typing. The changed hook runs once text is
// entered, through Edited.
void VerifyWindow::Add() {
    hooks_.invariants.emplace_back();
    Rebuild();
    const int row = table_->rowCount() - 1;
    table_->setCurrentCell(row, kInvariantColumn);
    // Rebuild made new items, so the one to edit is looked up after it.
    table_->editItem(table_->item(row, kInvariantColumn));
}

void VerifyWindow::RemoveCurrent() {
    const int row = table_->currentRow();
    // The current row is -1 when the table has none.
    if (row < 0 || row >= static_cast<int>(hooks_.invariants.size()))
        return;
    hooks_.invariants.erase(hooks_.invariants.begin() + row);
    // Outcomes are kept by position, and the rows below have moved up, so all results go with the
    // removed row.
    Rebuild();
    hooks_.changed();
}

void VerifyWindow::Edited(QTableWidgetItem* item) {
    if (filling_ || item->column() != kInvariantColumn)
        return;
    const auto row = static_cast<size_t>(item->row());
    if (row >= hooks_.invariants.size())
        return;
    // The file keeps one invariant a line, UTF-8.
    hooks_.invariants[row] = item->text().simplified().toStdString();
    // Only this row's proof depended on the old text; the other rows keep their results and
    // counterexamples.
    outcomes_[row].reset();
    ShowResult(item->row(), {});
    FollowCurrent();
    hooks_.changed();
}

// Proves the rows in order. The budget is passed for each row, so it limits one proof and not the
// whole run.
void VerifyWindow::Run() {
    // The old results go first, so none is left standing when compiling throws.
    Clear();
    const PlcProgram program = LoadProgram(ListingTextLines(hooks_.compile()));
    // Set only after compiling, so a refusal that the compile hook shows does not appear under the
    // wait cursor.
    const WaitCursor waiting;
    for (size_t row = 0; row < hooks_.invariants.size(); ++row) {
        Outcome outcome;
        QString text;
        // An invariant error is caught within the loop, so one bad row shows its message and the
        // rest are still proved. Any other exception ends the run, and the wait cursor is restored
        // on the way out.
        try {
            // When parsing throws, the invariant stays empty while the result keeps its default
            // value. FollowCurrent tests the invariant first, so that default is not taken for a
            // verdict.
            outcome.invariant = proof::Invariant::Parse(hooks_.invariants[row]);
            outcome.result = proof::VerifyInvariant(program, *outcome.invariant, budget_);
            text = ResultText(outcome.result);
        } catch (const proof::InvariantError& error) {
            text = QString::fromLatin1(error.what());
        }
        outcomes_[row] = std::move(outcome);
        ShowResult(static_cast<int>(row), text);
    }
    FollowCurrent();
}

void VerifyWindow::FollowCurrent() {
    const int row = table_->currentRow();
    // The size test covers a signal that arrives while Rebuild has changed the rows but Clear has
    // not yet resized the slots. An empty slot means the row was not run since its last change.
    const bool fails = row >= 0 && static_cast<size_t>(row) < outcomes_.size() && outcomes_[row] &&
                       outcomes_[row]->invariant &&
                       outcomes_[row]->result.verdict == proof::Verdict::Fails;
    play_->setEnabled(fails);
    remove_->setEnabled(row >= 0);
}

void VerifyWindow::PlayCurrent() {
    // This can be called without the button, so its state is worked out anew and then serves as
    // the guard: enabled means that the row, its outcome and its invariant exist, as the code
    // below takes for granted.
    FollowCurrent();
    if (!play_->isEnabled())
        return;
    const Outcome& outcome = *outcomes_[static_cast<size_t>(table_->currentRow())];
    const proof::Counterexample& counterexample = outcome.result.counterexample;
    const std::optional<DeviceImage> image = hooks_.play(counterexample);
    if (!image) {
        violation_->setText(
            QStringLiteral("A counterexample plays in a simulation: Run > Stop "
                           "the monitoring first"));
        return;
    }
    // Numbered as in the result column: after 3 scans the text says scan 2.
    const QString when = counterexample.scans == 0
                             ? QStringLiteral("At the start")
                             : QStringLiteral("After scan %1").arg(counterexample.scans - 1);
    violation_->setText(when + QStringLiteral(": ") + DeviceValues(*outcome.invariant, *image));
}

}  // namespace vornlet
