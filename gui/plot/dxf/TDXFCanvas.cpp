/*
 * Keeps non-empty entities in call order for the document's writer.
 */
#include "TDXFCanvas.h"

void TDXFCanvas::AddEntity(const std::vector<std::pair<int, QString>>& groups)
{
    if (!groups.empty())
        m_entities.push_back(groups);
}
