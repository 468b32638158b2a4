#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace vardel {

/// A template of literal text and numeric fields ("#" runs with at most one ".").
using NumberTemplate = std::string_view;

/// The text of one output line, without its line end: each value in turn laid out in
/// the next field, the literal text around the fields copied, the template restarted
/// when values remain after its last field and the text ended in front of the first
/// field left without a value. Raises 5 for an empty template, a template with no
/// field, a field of more than 24 positions or a value that is not finite.
std::string FormatWithTemplate(NumberTemplate numberTemplate, std::span<const float> values);

/// FormatWithTemplate for a list of values written in place.
std::string FormatWithTemplate(NumberTemplate numberTemplate, std::initializer_list<float> values);

}  // namespace vardel
