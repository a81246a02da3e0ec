// Registrations of the JSON test types.
#include "JsonFixtures.h"

RUNTIME_TYPE(JsonFixtures::Mood, "JsonFixtures.Mood") {
    using JsonFixtures::Mood;
    // These names are the texts the reader matches for a Mood and the writer gives while its
    // enum-name switch is set.
    type.Enumerator("Calm", Mood::Calm).Enumerator("Angry", Mood::Angry).Enumerator("Sleepy", Mood::Sleepy);
}

RUNTIME_TYPE(JsonFixtures::Record, "JsonFixtures.Record") {
    using JsonFixtures::Record;
    // The writer puts fields out in the order registered here, so moving a line changes the exact
    // text expected in JsonWriterTest.
    type.Field("name", &Record::name);
    type.Field("note", &Record::note);
    type.Field("count", &Record::count);
    type.Field("ratio", &Record::ratio);
    type.Field("big", &Record::big);
    type.Field("mood", &Record::mood);
    type.Field("levels", &Record::levels);
    type.Field("tags", &Record::tags);
    type.Field("labels", &Record::labels);
    type.Field("when", &Record::when);
    type.Field("id", &Record::id);
    type.Field("at", &Record::at);
    type.Field("child", &Record::child);
    type.Field("anything", &Record::anything);
    type.Field("shared", &Record::shared);
    // Private hides the field in both directions: a text with "secret":1 still leaves it at 7.
    type.Field("secret", &Record::secret).Private();
}
