#include "viewer/ui/FindPage.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QShortcut>
#include <QStyledItemDelegate>

#include "common/Clock.h"
#include "viewer/ui/HandlerGuard.h"
#include "viewer/ui/QtText.h"

namespace lodestar {

namespace {

constexpr int kBoxTop = 3;
constexpr int kBoxHeight = 20;
constexpr int kGlyph = 16;

const char* GlyphOf(FindKind kind) {
    switch (kind) {
        case FindKind::Memo:
            return ":/glyphs/memo.xpm";
        case FindKind::Address:
            return ":/glyphs/address.xpm";
        case FindKind::ToDo:
            return ":/glyphs/todo.xpm";
        case FindKind::Event:
            return ":/glyphs/datebook.xpm";
    }
    return "";
}

QString KindWord(FindKind kind) {
    switch (kind) {
        case FindKind::Memo:
            return QStringLiteral("Memo");
        case FindKind::Address:
            return QStringLiteral("Address");
        case FindKind::ToDo:
            return QStringLiteral("To Do");
        case FindKind::Event:
            return QStringLiteral("Event");
    }
    return {};
}

// The second line of a row: the kind, an event's date, where the text was found.
QString DetailLine(FindKind kind, const FindRowText& text) {
    QString line = KindWord(kind);
    if (!text.date.empty()) line += QStringLiteral(", ") + RecordText(text.date);
    if (!text.where.empty()) line += QStringLiteral(", in ") + RecordText(text.where);
    return line;
}

// The index's parts made on the reading threads of a load, one per kind, and what they were
// made for: the view state's count and the day.
struct PreparedFindIndex : PreparedRows {
    ViewState view;
    int viewGeneration = 0;
    DateTime today = 0;
    std::optional<FindIndex::Part> memos, addresses, toDos, events;
    std::unique_ptr<FindIndex> replaced;  // the index of the data the load replaces
};

// Runs `make` for one share, on its file's thread; a share that cannot be made stays empty,
// and the page then builds the index itself when it is asked for.
template <typename Make>
std::function<void(const LoadedFiles&)> Share(std::optional<FindIndex::Part>& into, Make make) {
    return [&into, make](const LoadedFiles& files) {
        try {
            into = make(files);
        } catch (...) {
            into.reset();
        }
    };
}

}  // namespace

// The results as a list model: a row a result, painted by the delegate from the page's row
// texts, so only the rows on show are ever composed.
class FindResultModel : public QAbstractListModel {
  public:
    explicit FindResultModel(QObject* parent) : QAbstractListModel(parent) {}
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(results.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::AccessibleTextRole || !rowText) return {};
        const FindRowText text = rowText(index.row());
        return RecordText(text.title) + QStringLiteral(", ") +
               DetailLine(results[static_cast<size_t>(index.row())].kind, text);
    }
    void Set(std::vector<FindResult> found) {
        beginResetModel();
        results = std::move(found);
        endResetModel();
    }
    std::vector<FindResult> results;
    std::function<FindRowText(int)> rowText;
};

namespace {

class FindRowDelegate : public QStyledItemDelegate {
  public:
    FindRowDelegate(const FindPage& page, QObject* parent)
        : QStyledItemDelegate(parent), page_(page) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), RowHeight(option.fontMetrics)};
    }
    static int RowHeight(const QFontMetrics& metrics) {
        return std::max(kGlyph, metrics.height()) + metrics.height() + 3;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const size_t row = static_cast<size_t>(index.row());
        const auto& results = page_.Results();
        if (row >= results.size()) return;
        const FindResult& result = results[row];
        const FindRowText text = page_.RowText(index.row());
        const QPalette& palette = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect,
                          palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        const QFontMetrics& metrics = option.fontMetrics;
        const QRect r = option.rect;
        const int lineHeight = metrics.height();
        const int firstLine = std::max(kGlyph, lineHeight);
        painter->drawPixmap(r.left() + 2, r.top() + 1 + (firstLine - kGlyph) / 2,
                            QIcon(GlyphOf(result.kind)).pixmap(kGlyph, kGlyph));
        const int textLeft = r.left() + 2 + kGlyph + 4;
        const int textWidth = r.right() - 2 - textLeft;
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QString title =
            metrics.elidedText(OneLineText(text.title), Qt::ElideRight, textWidth);
        painter->drawText(QRect(textLeft, r.top() + 1, textWidth, firstLine),
                          Qt::AlignLeft | Qt::AlignVCenter, title);
        // The second line is the title's small print: the text colour, half as strong.
        QColor detail = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        if (!selected) detail = palette.color(QPalette::PlaceholderText);
        painter->setPen(detail);
        const QString line =
            metrics.elidedText(DetailLine(result.kind, text), Qt::ElideRight, textWidth);
        painter->drawText(QRect(textLeft, r.top() + 1 + firstLine, textWidth, lineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter, line);
        painter->restore();
    }

  private:
    const FindPage& page_;
};

}  // namespace

FindPage::FindPage(PageHost& host, QWidget* tsFind) : host_(host), page_(tsFind) {
    const int width = page_->width();
    findBox = new QLineEdit(page_);
    findBox->setObjectName("FindBox");
    findBox->setGeometry(3, kBoxTop, width - 6, kBoxHeight);
    findBox->setPlaceholderText("Find in memos, addresses, to dos, events");
    findBox->setAccessibleName("Find text");
    findBox->installEventFilter(this);

    model_ = new FindResultModel(this);
    model_->rowText = [this](int row) { return RowText(row); };
    resultList = new QListView(page_);
    resultList->setObjectName("FindResults");
    resultList->setAccessibleName("Find results");
    const int top = kBoxTop + kBoxHeight + 3;
    resultList->setGeometry(0, top, width, page_->height() - top);
    resultList->setModel(model_);
    resultList->setUniformItemSizes(true);
    resultList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resultList->setSelectionMode(QAbstractItemView::SingleSelection);
    resultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultList->setItemDelegate(new FindRowDelegate(*this, resultList));
    resultList->installEventFilter(this);
    page_->setFocusProxy(findBox);
    QWidget::setTabOrder(findBox, resultList);

    connect(findBox, &QLineEdit::textChanged, this, [this] { Guarded(page_, [&] { Search(); }); });
    connect(resultList, &QListView::clicked, this,
            [this](const QModelIndex& index) { Guarded(page_, [&] { OpenResult(index.row()); }); });

    // Ctrl+F from every page of the window; from the page a result opened on it is Back, to
    // the results as they were. (Alt+Left is the day view's week before, so it is not Back.)
    auto* find = new QShortcut(QKeySequence::Find, page_->window());
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        Guarded(page_, [&] {
            if (resultOpen_ && host_.CurrentPage() != Page::Find)
                GoBack();
            else
                host_.OpenPage(Page::Find);
        });
    });

    // A load or a change of the orders makes the index stale; the list follows at once when
    // it is on show.
    listener_ = host_.Work().Listen([this](WorkspaceChange change) {
        if (change != WorkspaceChange::Loaded && change != WorkspaceChange::FileReloaded &&
            change != WorkspaceChange::Settings)
            return;
        index_.reset();
        resultsStale_ = true;
        // The load just taken may bring its index, made where its files were read.
        std::optional<std::vector<FindIndex::Part>> parts = std::move(coming_);
        coming_.reset();
        if (parts && change == WorkspaceChange::Loaded && comingFor_ == Today()) {
            const Workspace& work = host_.Work();
            index_ = std::make_unique<FindIndex>(work.MemoPad(), work.AddressBook(),
                                                 work.ToDoList(), work.DateBook(), work.View(),
                                                 comingFor_, std::move(*parts));
            ++preparedIndexes_;
        }
        if (host_.CurrentPage() == Page::Find) Search();
    });
}

std::unique_ptr<PreparedRows> FindPage::SharesToPrepare(
    std::vector<Workspace::AfterRead>& after) const {
    // Not before the first search of the run: the index holds about as much as the memo pad's
    // texts and the address book together, which a window that is never searched need not.
    if (!searched_) return nullptr;
    auto prepared = std::make_unique<PreparedFindIndex>();
    PreparedFindIndex& p = *prepared;
    p.view = host_.View();
    p.viewGeneration = host_.Work().ViewGeneration();
    p.today = Today();
    const ViewState* view = &p.view;
    const DateTime today = p.today;
    after.emplace_back(DataFile::MemoPad, Share(p.memos, [view](const LoadedFiles& files) {
                           return FindIndex::MemoPart(files.memoPad, *view);
                       }));
    after.emplace_back(DataFile::AddressBook, Share(p.addresses, [view](const LoadedFiles& files) {
                           return FindIndex::AddressPart(files.addressBook, *view);
                       }));
    after.emplace_back(DataFile::ToDoList, Share(p.toDos, [view, today](const LoadedFiles& files) {
                           return FindIndex::ToDoPart(files.toDoList, *view, today);
                       }));
    after.emplace_back(DataFile::DateBook, Share(p.events, [today](const LoadedFiles& files) {
                           return FindIndex::EventPart(files.dateBook, today);
                       }));
    return prepared;
}

void FindPage::LoadPrepared(PreparedRows& rows) {
    coming_.reset();
    auto* p = dynamic_cast<PreparedFindIndex*>(&rows);
    // The index of the data the load replaces is let go with what is left of these.
    if (p) p->replaced = std::move(index_);
    // Made for orders or a day that are no longer those of the page: built here when asked.
    if (!p || p->viewGeneration != host_.Work().ViewGeneration() || !p->memos || !p->addresses ||
        !p->toDos || !p->events)
        return;
    std::vector<FindIndex::Part> parts;
    parts.reserve(4);
    for (auto* part : {&p->memos, &p->addresses, &p->toDos, &p->events})
        parts.push_back(std::move(**part));
    coming_ = std::move(parts);
    comingFor_ = p->today;
}

FindPage::~FindPage() {
    host_.Work().StopListening(listener_);
}

const FindIndex& FindPage::Index() {
    // Events are ordered from today: a new day makes a new index.
    const DateTime today = Today();
    searched_ = true;
    if (!index_ || index_->BuiltFor() != today) {
        const Workspace& work = host_.Work();
        index_ = std::make_unique<FindIndex>(work.MemoPad(), work.AddressBook(), work.ToDoList(),
                                             work.DateBook(), work.View(), today);
    }
    return *index_;
}

void FindPage::Search() {
    text_ = RecordBytes(findBox->text());
    resultsStale_ = false;
    // A text of no words finds nothing: no index is built for it.
    model_->Set(FindWords(text_).empty() ? std::vector<FindResult>()
                                         : Index().Find(text_, RecordFilterOf(host_.View())));
    // The first result is the one Enter opens.
    if (!model_->results.empty()) resultList->setCurrentIndex(model_->index(0));
}

const std::vector<FindResult>& FindPage::Results() const {
    return model_->results;
}

FindRowText FindPage::RowText(int row) const {
    if (!index_ || row < 0 || row >= static_cast<int>(model_->results.size())) return {};
    return index_->RowText(model_->results[static_cast<size_t>(row)], text_);
}

void FindPage::FilterChanged() {
    if (!findBox->text().isEmpty()) Search();
}

void FindPage::Repaint() {
    resultList->viewport()->update();
}

void FindPage::FontChanged(const QFont& listFont) {
    QFont font = listFont;
    font.setStyleStrategy(QFont::PreferDefault);
    resultList->setFont(font);
}

void FindPage::Open(Page) {
    ShowFind();
    findBox->selectAll();
}

void FindPage::ShowFind() {
    // The clear button's picture is read through the image format plugins, which the start's
    // first paint need not wait for: the button comes with the page's first showing.
    if (!findBox->isClearButtonEnabled()) findBox->setClearButtonEnabled(true);
    const Page shown = host_.CurrentPage();
    if (shown != Page::Find) cameFrom_ = shown;
    resultOpen_ = false;
    // A load since the last look made the results stale.
    if (resultsStale_ && !findBox->text().isEmpty()) Search();
    host_.ShowPage(Page::Find);
    if (resultList->hasFocus()) return;
    findBox->setFocus();
}

void FindPage::GoBack() {
    if (!resultOpen_ || host_.CurrentPage() == Page::Find) return;
    const Page from = cameFrom_;
    ShowFind();
    cameFrom_ = from;
    resultList->setFocus();
}

void FindPage::OpenResult(int row) {
    if (row < 0 || row >= static_cast<int>(model_->results.size())) return;
    const FindResult result = model_->results[static_cast<size_t>(row)];
    resultList->setCurrentIndex(model_->index(row));
    switch (result.kind) {
        case FindKind::Memo:
            host_.ShowPage(Page::MemoPad);
            host_.OpenRecord(Page::MemoPad, result.record);
            break;
        case FindKind::Address:
            host_.ShowPage(Page::AddBook);
            host_.OpenRecord(Page::AddBook, result.record);
            break;
        case FindKind::ToDo:
            host_.ShowPage(Page::ToDo);
            host_.OpenRecord(Page::ToDo, result.record);
            break;
        case FindKind::Event:
            host_.Work().SetShownDate(result.day);
            host_.OpenRecord(Page::DayView, result.record);
            break;
    }
    resultOpen_ = true;
}

bool FindPage::KeyPressed(Page, QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return false;
    host_.ShowPage(cameFrom_);
    return true;
}

bool FindPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || (watched != findBox && watched != resultList))
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Guarded(page_, [&] { OpenResult(resultList->currentIndex().row()); });
            return true;
        case Qt::Key_Escape:
            Guarded(page_, [&] { host_.ShowPage(cameFrom_); });
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The box moves the list's selection, as the address look-up does.
            if (watched == findBox) {
                QApplication::sendEvent(resultList, event);
                return true;
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lodestar
