/*
 * Holds the one shared view state, built on first call.
 */
#include "DrawMeshFields.h"

TDrawMeshFields& DrawMeshFields()
{
    static TDrawMeshFields fields;
    return fields;
}
