#pragma once

namespace engine {

// The codec of a field type (engine/data/JsonCodec.h). Value headers declare their type's specialisation
// with this alone, so they stay plain and a file that reflects the type without its codec does not compile.
template <class T, class Enable = void> struct JsonCodec;

} // namespace engine
