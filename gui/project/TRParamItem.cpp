/*
 * Fills a section's parallel lists so that one index addresses the value, description and check of
 * one entry.
 */
#include "TRParamItem.h"

void TRParamItem::AddEntry(const QString& value, const QString& description, const QString& check)
{
    Values << value;
    Descriptions << description;
    Checks << check;
}

void TRParamItem::Assign(const TRParamItem& source)
{
    Name = source.Name;
    Values = source.Values;
    Descriptions = source.Descriptions;
    Checks = source.Checks;
}
