#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace nuvra {

// Answers "does the text contain this string?" (as std::string_view::find would, byte for byte) for
// many strings in a row, each in time proportional to its own length, after one pass over the text
// (a suffix automaton of its bytes). Looking for n strings in a text thus costs their length plus
// the text's, not n times the text's.
class SubstringIndex {
 public:
  explicit SubstringIndex(std::string_view text);

  // Whether `needle` occurs in the text; the empty string always does.
  bool contains(std::string_view needle) const;

 private:
  static constexpr std::uint32_t none = UINT32_MAX;

  // At most 2n states and 3n edges for n bytes, in two flat arrays: a state's edges are a list
  // threaded through `edges_`, short for all but the first few states.
  struct State {
    std::uint32_t link = none;  // the state of the longest suffix that occurs in more places
    std::uint32_t length = 0;   // of the longest string that leads to this state
    std::uint32_t first_edge = none;
  };
  struct Edge {
    std::uint32_t target = 0;
    std::uint32_t next = none;  // the state's next edge
    unsigned char byte = 0;
  };

  std::uint32_t transition(std::uint32_t state, unsigned char byte) const;
  void add_edge(std::uint32_t state, unsigned char byte, std::uint32_t target);
  void redirect_edge(std::uint32_t state, unsigned char byte, std::uint32_t target);
  void extend(unsigned char byte);

  std::vector<State> states_;
  std::vector<Edge> edges_;
  std::uint32_t last_ = 0;
};

}  // namespace nuvra
