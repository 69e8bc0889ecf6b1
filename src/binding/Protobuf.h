#pragma once

namespace binding {

class LuaState;

/// Makes "pb" available to `require`: `load(descriptorSet)`, `encode(type, table)` and `decode(type, bytes)`.
///
/// A message is a table by field name; repeated fields are lists, maps are tables, and enums are their names (a number
/// is taken too). Decoding fills in the defaults of plain fields. Anything malformed is a script error.
void OpenProtobuf(LuaState& lua);

}  // namespace binding
