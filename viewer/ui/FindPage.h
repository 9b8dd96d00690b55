#pragma once
// The find page (tsFind): one search over the memos, addresses, to-dos and events. A text box
// on top, the results below, one row each with the kind's glyph, the record's title line and,
// on a second line, the kind, an event's date and where the text was found when not in the
// title. The results come from viewer/model (FindIndex); a result opens on its own page as a
// click there would, and Back (Ctrl+F again) comes back with the text and the selection kept.

#include <QObject>
#include <memory>
#include <optional>
#include <vector>

#include "viewer/model/FindResults.h"
#include "viewer/ui/ViewerPage.h"

class QLineEdit;
class QListView;
class QShortcut;

namespace lodestar {

class FindResultModel;

class FindPage : public QObject, public ViewerPage {
    Q_OBJECT
  public:
    FindPage(PageHost& host, QWidget* tsFind);
    ~FindPage() override;

    /// The private and deleted rules may have changed: the results are made again.
    void FilterChanged() override;
    void Repaint() override;
    /// Brings the find page forward, remembering the page it came from; the text and the
    /// selection stay as they were, the text selected for typing over.
    void Open(Page page) override;
    bool KeyPressed(Page shown, QKeyEvent* event) override;
    void FontChanged(const QFont& listFont) override;
    std::unique_ptr<PreparedRows> SharesToPrepare(
        std::vector<Workspace::AfterRead>& after) const override;
    void LoadPrepared(PreparedRows& rows) override;

    /// The results for the text in the box, as the list shows them.
    const std::vector<FindResult>& Results() const;
    /// The text of a row as the list paints it.
    FindRowText RowText(int row) const;
    /// Opens the result of a row; nothing for a row that is not there.
    void OpenResult(int row);
    /// Whether the index of the data as loaded now is there, and how many of the loads taken
    /// brought one made where their files were read.
    bool HasIndex() const { return index_ != nullptr; }
    int PreparedIndexes() const { return preparedIndexes_; }
    /// The page Escape goes back to.
    Page CameFrom() const { return cameFrom_; }

    QLineEdit* findBox = nullptr;
    QListView* resultList = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    /// The results for the box's text, from an index of the data as it is loaded now.
    void Search();
    void GoBack();
    void ShowFind();
    const FindIndex& Index();

    PageHost& host_;
    QWidget* page_;
    FindResultModel* model_ = nullptr;
    std::unique_ptr<FindIndex> index_;
    // The parts of the index a load's reading threads made, for the load about to be taken.
    std::optional<std::vector<FindIndex::Part>> coming_;
    DateTime comingFor_ = 0;
    int preparedIndexes_ = 0;
    bool searched_ = false;      // an index was asked for in this run
    bool resultsStale_ = false;  // a load or a change of the orders came since the last search
    std::string text_;           // the searched text, code page bytes
    Page cameFrom_ = Page::MemoPad;
    bool resultOpen_ = false;  // a result was opened and Back may return to the list
    int listener_ = -1;
};

}  // namespace lodestar
