/*
 * Gives typed access to a configuration value and converts it to and from bare JSON. The variant's
 * active case decides the JSON form, and reading infers the case from the JSON type.
 */
#include "ConfigValue.h"

#include "JsonNumber.h"

#include <QJsonArray>

#include <cmath>

std::optional<bool> ConfigValue::toBool() const
{
    if (auto v = std::get_if<bool>(&m_value))
        return *v;
    return std::nullopt;
}

std::optional<double> ConfigValue::toNumber() const
{
    if (auto v = std::get_if<double>(&m_value))
        return *v;
    return std::nullopt;
}

std::optional<QString> ConfigValue::toString() const
{
    if (auto v = std::get_if<QString>(&m_value))
        return *v;
    return std::nullopt;
}

std::optional<QStringList> ConfigValue::toList() const
{
    if (auto v = std::get_if<QStringList>(&m_value))
        return *v;
    return std::nullopt;
}

bool ConfigValue::isStorable() const
{
    return !isNumber() || std::isfinite(std::get<double>(m_value));
}

QJsonValue ConfigValue::toJson() const
{
    // type() casts the variant's index, so the enumerators of Type must keep the order of the
    // variant's cases, or std::get would throw here.
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_value);
    case Type::Number:
        return jsonNumber(std::get<double>(m_value));
    case Type::String:
        return std::get<QString>(m_value);
    case Type::List:
        return QJsonArray::fromStringList(std::get<QStringList>(m_value));
    }
    return {};
}

// No type tag is stored, so the JSON form alone decides the case. An empty array gives an empty
// list.
std::optional<ConfigValue> ConfigValue::fromJson(const QJsonValue& json)
{
    if (json.isBool())
        return ConfigValue(json.toBool());
    if (auto n = readJsonNumber(json))
        return ConfigValue(*n);
    if (json.isString())
        return ConfigValue(json.toString());
    if (json.isArray()) {
        QStringList list;
        const QJsonArray array = json.toArray();
        list.reserve(array.size());
        for (const QJsonValue& element : array) {
            // One element that is not a string rejects the whole array: "a" followed by 1 gives
            // nothing, not a shortened list.
            if (!element.isString())
                return std::nullopt;
            list.append(element.toString());
        }
        return ConfigValue(list);
    }
    return std::nullopt;
}

// The case counts as well as the content: true differs from the number 1, and NaN differs from
// itself.
bool ConfigValue::operator==(const ConfigValue& other) const { return m_value == other.m_value; }
