#pragma once

#include <QString>
#include <memory>
#include <vector>

// One registered plug-in: an engine, a result display tool or an edit tool.
class TVeksPluginItem {
public:
    QString Caption;       // registered name; for an engine also its folder's name
    QString ExePath;       // installed program (or IDL save file)
    QString InitSet;       // engine: parameter template that new cases copy (may be packed)
    QString AttrSet;       // engine: attribute-definition file (may be packed)
    QString Author;
    QString CapDate;
    QString Comment;
    QString ExeDateTime;
    QString InitDateTime;
    QString AttrDateTime;
    bool Selected = false;  // the current item of its list
    int Index = 0;          // position in its list
};

// A list of registered plug-ins of one type with its current item. The project owns three.
class TVeksPlugin {
public:
    int CurrentIndex = -1;

    int Count() const { return static_cast<int>(m_items.size()); }
    TVeksPluginItem* AddItem();
    TVeksPluginItem* GetItem(int index) const
    {
        return m_items.at(static_cast<size_t>(index)).get();
    }
    // The item at CurrentIndex, or nullptr.
    TVeksPluginItem* Current() const;
    // Makes the item current (nullptr: nothing happens).
    void SetCurrent(const TVeksPluginItem* item);
    void Delete(int index);
    void Clear();

private:
    std::vector<std::unique_ptr<TVeksPluginItem>> m_items;
};
