#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Creates instances of Base's subclasses from a name string (type names read from data).
// One registry per base class, filled by one explicit list at start-up.
template <class Base>
class ClassRegistry final
{
public:
    using Factory = std::function<std::unique_ptr<Base>()>;

    template <class T>
    void Register(std::string name)
    {
        factories[std::move(name)] = [] { return std::make_unique<T>(); };
    }
    void Register(std::string name, Factory factory) { factories[std::move(name)] = std::move(factory); }

    bool Has(std::string_view name) const { return factories.find(name) != factories.end(); }

    // nullptr when the name is unknown.
    std::unique_ptr<Base> Create(std::string_view name) const
    {
        auto it = factories.find(name);
        return it == factories.end() ? nullptr : it->second();
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& [name, factory] : factories)
            names.push_back(name);
        return names;
    }

private:
    std::map<std::string, Factory, std::less<>> factories;
};

} // namespace engine
