#pragma once

#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

/// One configuration entry: a Boolean, a number, a text or a list of texts,
/// stored as the bare JSON value.
class ConfigValue final {
public:
    enum class Type { Bool, Number, String, List };

    ConfigValue() : m_value(false) {}
    ConfigValue(bool v) : m_value(v) {}
    ConfigValue(double v) : m_value(v) {}
    ConfigValue(int v) : m_value(double(v)) {}
    ConfigValue(const QString& v) : m_value(v) {}
    ConfigValue(const char* v) : m_value(QString::fromUtf8(v)) {}
    ConfigValue(const QStringList& v) : m_value(v) {}

    Type type() const { return static_cast<Type>(m_value.index()); }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isList() const { return type() == Type::List; }
    /// Whether the document can hold the value: JSON has no NaN or infinity.
    bool isStorable() const;

    /// Each accessor answers the stored value of its case, or nothing for another case.
    std::optional<bool> toBool() const;
    std::optional<double> toNumber() const;
    std::optional<QString> toString() const;
    std::optional<QStringList> toList() const;

    QJsonValue toJson() const;
    /// Tries bool, number, string, array of strings, in that order; anything else is unreadable.
    static std::optional<ConfigValue> fromJson(const QJsonValue& json);

    bool operator==(const ConfigValue& other) const;

private:
    std::variant<bool, double, QString, QStringList> m_value;
};

using ConfigMap = QMap<QString, ConfigValue>;
