// Registrations of the fixture types, written as a type's own .cpp would write them.
#include "TypeRegistryFixtures.h"

#include "runtime/TypeRegistry.h"

using namespace Fixtures;

// Describes the fixture types to the type registry, so that tests can reach their members by name.
// Each RUNTIME_TYPE block ties a type to its registered name and adds members through calls on
// `type`; calls chained after a member, such as Private or Attribute, qualify that member.
// Registration order matters, because tests compare the field and constant lists in sequence.
int Dog::created = 0;

RUNTIME_TYPE(Fixtures::Mood, "Fixtures.Mood") {
    type.Enumerator("Calm", Mood::Calm).Enumerator("Happy", Mood::Happy).Enumerator("Angry", Mood::Angry);
}

RUNTIME_TYPE(Fixtures::Size, "Fixtures.Size") {
    type.Enumerator("Small", Size::Small).Enumerator("Large", Size::Large);
}

RUNTIME_TYPE(Fixtures::Point, "Fixtures.Point") {
    type.Struct();
    type.Field("x", &Point::x);
    type.Field("y", &Point::y);
}

RUNTIME_TYPE(Fixtures::Animal, "Fixtures.Animal") {
    type.Field("name", &Animal::name);
    type.Field("legs", &Animal::legs).Attribute("Range", 0, 0.999).Attribute("Tooltip", "How many legs");
    type.Field("weight", &Animal::weight).Private().Attribute("SerializeField");
}

RUNTIME_TYPE(Fixtures::Dog, "Fixtures.Dog") {
    // Links the inherited fields into hierarchy lookups, which list Dog's own fields first and
    // then Animal's.
    type.Base<Animal>();
    type.Field("barks", &Dog::barks);
    type.Field("mood", &Dog::mood);
    type.Field("tricks", &Dog::tricks);
    type.Field("tags", &Dog::tags);
    type.Field("scores", &Dog::scores);
    type.Field("home", &Dog::home);
    type.Field("buddy", &Dog::buddy);
    type.Field("nickname", &Dog::nickname);
    type.Field("anything", &Dog::anything);
    // A static member, so this passes a plain pointer; walks over instance fields leave it out.
    type.Field("created", &Dog::created);
    type.Field("secret", &Dog::secret).Private().Attribute("SerializeField");
    type.Field("cache", &Dog::cache).Private().NonSerialized();
    type.Method("Bark", &Dog::Bark);
    type.Method("Describe", &Dog::Describe);
    type.Method("Secret", &Dog::Secret).Private();
    type.Property("Barks", &Dog::Barks, &Dog::SetBarks);
    // Only a getter is given here, unlike Barks, which also has a setter.
    type.Property("Weight", &Dog::Weight);
}

RUNTIME_TYPE(Fixtures::Handle, "Fixtures.Handle") {
    type.Field("id", &Handle::id);
}

RUNTIME_TYPE(Fixtures::Choices, "Fixtures.Choices") {
    type.Constant("FIRST", Choices::FIRST);
    type.Constant("SECOND", Choices::SECOND);
    // Being private, it is skipped when public constants are listed, so THIRD directly follows
    // SECOND there.
    type.Constant("HIDDEN", 99).Private();
    type.Constant("THIRD", Choices::THIRD);
    type.Method("Options", &Choices::Options);
}

RUNTIME_TYPE(Fixtures::MoreChoices, "Fixtures.MoreChoices") {
    // Registers no members of its own, so HIDDEN is found only by a lookup that climbs to the
    // base.
    type.Base<Choices>();
}

// The registered name joins the nested type to its outer type with a plus sign, not the C++
// colons.
RUNTIME_TYPE(Fixtures::Outer::Inner, "Fixtures.Outer+Inner") {
    type.Field("depth", &Outer::Inner::depth);
}
