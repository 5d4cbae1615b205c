/*
 * Builds a suffix automaton one byte at a time, then answers substring queries by following edges
 * from state 0. States and edges refer to each other by index, so growing the vectors breaks no
 * reference.
 */
#include "core/text/substring_index.h"

namespace nuvra {

SubstringIndex::SubstringIndex(std::string_view text) {
  states_.reserve(2 * text.size() + 1);
  edges_.reserve(3 * text.size());
  states_.emplace_back();
  for (const char c : text) extend(static_cast<unsigned char>(c));
}

// No end state is checked: each path from state 0 spells a substring of the text.
bool SubstringIndex::contains(std::string_view needle) const {
  std::uint32_t state = 0;
  for (const char c : needle) {
    state = transition(state, static_cast<unsigned char>(c));
    if (state == none) return false;
  }
  return true;
}

std::uint32_t SubstringIndex::transition(std::uint32_t state, unsigned char byte) const {
  for (std::uint32_t edge = states_[state].first_edge; edge != none; edge = edges_[edge].next) {
    if (edges_[edge].byte == byte) return edges_[edge].target;
  }
  return none;
}

// Puts the edge at the head of the list; the state must not yet have one for this byte.
void SubstringIndex::add_edge(std::uint32_t state, unsigned char byte, std::uint32_t target) {
  edges_.push_back(Edge{.target = target, .next = states_[state].first_edge, .byte = byte});
  states_[state].first_edge = static_cast<std::uint32_t>(edges_.size() - 1);
}

void SubstringIndex::redirect_edge(std::uint32_t state, unsigned char byte, std::uint32_t target) {
  for (std::uint32_t edge = states_[state].first_edge; edge != none; edge = edges_[edge].next) {
    if (edges_[edge].byte == byte) {
      edges_[edge].target = target;
      return;
    }
  }
}

// The standard online construction: the new byte extends every suffix of the text read so far.
void SubstringIndex::extend(unsigned char byte) {
  const auto current = static_cast<std::uint32_t>(states_.size());
  states_.push_back(State{.link = none, .length = states_[last_].length + 1, .first_edge = none});
  std::uint32_t p = last_;
  // Suffixes without an edge for this byte gain one; the walk can stop at the first that has it,
  // since shorter suffixes have it too.
  while (p != none && transition(p, byte) == none) {
    add_edge(p, byte, current);
    p = states_[p].link;
  }
  if (p == none) {
    states_[current].link = 0;
  } else if (const std::uint32_t q = transition(p, byte); states_[p].length + 1 == states_[q].length) {
    states_[current].link = q;
  } else {
    // q also stands for longer strings than p's extension: split them off into a clone with q's edges.
    const auto clone = static_cast<std::uint32_t>(states_.size());
    // For "abb", the second b finds state 2 ("ab", length 2) from state 0, where length 1 is
    // needed, so state 4 is cloned for "b".
    states_.push_back(State{.link = states_[q].link, .length = states_[p].length + 1, .first_edge = none});
    for (std::uint32_t edge = states_[q].first_edge; edge != none; edge = edges_[edge].next)
      add_edge(clone, edges_[edge].byte, edges_[edge].target);
    // Only p and its shorter suffixes move to the clone; longer strings keep leading to q.
    while (p != none && transition(p, byte) == q) {
      redirect_edge(p, byte, clone);
      p = states_[p].link;
    }
    states_[q].link = clone;
    states_[current].link = clone;
  }
  last_ = current;
}

}  // namespace nuvra
