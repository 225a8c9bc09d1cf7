#pragma once
#include <memory>
#include <string>
#include <vector>

// The player's progress: the coin balance, the level, the puzzles remaining and the answer lists
// of the puzzles not yet solved, kept in the user preferences. Numbers are read from the
// preferences on every call and written at once; the nine lists are held in memory and handed
// out themselves (a caller that removes an entry changes what every later caller sees).
class DataManager {
public:
    using List = std::vector<std::string>;

    // Creates the store on first use: seeds on a fresh installation, restores otherwise.
    static DataManager& DataManagerSharedInstance();
    // Forgets the shared store so that a test can build a fresh world.
    static void resetSharedInstanceForTesting();

    int coins() const;
    void setCoins(int n);                // adds n
    int levels_qmo() const;
    void setLevels_qmo(int n);           // adds n
    int totalquestions_qmo() const;
    void setTotalquestions_qmo(int n);   // subtracts n
    void updateList();

    List& allquestions_qmo();
    List& allquestions_french();
    List& allquestions_spanish();
    List& allquestions_portugese();
    List& allquestions_german();
    List& allquestions_dutch();
    List& allquestions_italian();
    List& allquestions_russian();

    // Never called by the game; kept for the second puzzle set and for completeness.
    void setAllquestions_qmo(const List& list);
    void setAllquestions_french(const List& list);
    void setAllquestions_spanish(const List& list);
    void setAllquestions_portugese(const List& list);
    void setAllquestions_german(const List& list);
    void setAllquestions_dutch(const List& list);
    void setAllquestions_italian(const List& list);
    void setAllquestions_russian(const List& list);
    int levels_qmt() const;
    void setLevels_qmt(int n);
    int totalquestions_qmt() const;
    void setTotalquestions_qmt(int n);
    List& allquestions_qmt();
    void setAllquestions_qmt(const List& list);
    bool IsAppRunningFirstTime();
    void SetAppNotRunningFirstTime();
    int questionnumber_qmo() const { return questionnumber_qmo_; }
    void setQuestionnumber_qmo(int n) { questionnumber_qmo_ = n; }
    int questionnumber_qmt() const { return questionnumber_qmt_; }
    void setQuestionnumber_qmt(int n) { questionnumber_qmt_ = n; }

    // Splits an answer-list file's text at every comma, trimming nothing.
    static List parseQuestionList(const std::string& text);

    // Why the first-launch seeding was refused, naming the broken answer-list file; empty when
    // the store seeded or restored. A refused seeding writes nothing to the preferences.
    const std::string& seedError() const { return seedError_; }

private:
    DataManager();
    void seed();
    void restore();

    List qmt_, eng_, french_, spanish_, portugese_, german_, dutch_, italian_, russian_;
    int questionnumber_qmo_ = 0;
    int questionnumber_qmt_ = 0;
    std::string seedError_;
};
