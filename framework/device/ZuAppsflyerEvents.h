// framework/device/ZuAppsflyerEvents.h - event and parameter names of the analytics service
//
// The names the install-attribution service defines, for ZuAppsflyerManager::LogRichEvent:
//     runtime::OrderedDictionary<std::string, std::string> parameters;
//     parameters.Add(ZuAppsflyerEvents::LEVEL, "3");
//     ZuAppsflyerManager::LogRichEvent(ZuAppsflyerEvents::LEVEL_ACHIEVED, parameters);
// The constant names REGSITRATION_METHOD, PAYMENT_INFO_AVAILIBLE and LONGTITUDE are kept letter
// for letter, as callers know them; their values are the service's names. Constants only.
#pragma once

// Supplies the fixed strings that callers pass to ZuAppsflyerManager, event names first and
// parameter keys second. An event constant goes in as eventName; a parameter constant becomes a
// key in the dictionary, which LogRichEvent unpacks into parallel key and value arrays for the
// plugin. Both groups have the same type, so the compiler accepts a key where an event belongs,
// and LogRichEvent forwards names without checking them. The text of each constant is what leaves
// the application, so editing it changes what is reported even though callers still compile.
struct ZuAppsflyerEvents {
    // ---- Events ------------------------------------------------------------------------------
    static constexpr const char* LEVEL_ACHIEVED = "af_level_achieved";
    static constexpr const char* ADD_PAYMENT_INFO = "af_add_payment_info";
    static constexpr const char* ADD_TO_CART = "af_add_to_cart";
    // The value writes wishlist as one word, unlike the constant, so it cannot be rebuilt by
    // lower-casing the name.
    static constexpr const char* ADD_TO_WISH_LIST = "af_add_to_wishlist";
    static constexpr const char* COMPLETE_REGISTRATION = "af_complete_registration";
    static constexpr const char* TUTORIAL_COMPLETION = "af_tutorial_completion";
    static constexpr const char* INITIATED_CHECKOUT = "af_initiated_checkout";
    // LogPurchase does not use this name: it calls a plugin method of its own with the signed
    // purchase data. An event sent under this name goes through LogRichEvent or LogEvent.
    static constexpr const char* PURCHASE = "af_purchase";
    static constexpr const char* RATE = "af_rate";
    static constexpr const char* SEARCH = "af_search";
    // Singular in the constant, plural in the value.
    static constexpr const char* SPENT_CREDIT = "af_spent_credits";
    static constexpr const char* ACHIEVEMENT_UNLOCKED = "af_achievement_unlocked";
    static constexpr const char* CONTENT_VIEW = "af_content_view";
    static constexpr const char* TRAVEL_BOOKING = "af_travel_booking";
    static constexpr const char* SHARE = "af_share";
    static constexpr const char* INVITE = "af_invite";
    static constexpr const char* LOGIN = "af_login";
    static constexpr const char* RE_ENGAGE = "af_re_engage";
    static constexpr const char* UPDATE = "af_update";
    static constexpr const char* OPENED_FROM_PUSH_NOTIFICATION = "af_opened_from_push_notification";
    static constexpr const char* LOCATION_CHANGED = "af_location_changed";
    static constexpr const char* LOCATION_COORDINATES = "af_location_coordinates";
    static constexpr const char* ORDER_ID = "af_order_id";

    // ---- Parameters --------------------------------------------------------------------------
    static constexpr const char* LEVEL = "af_level";
    static constexpr const char* SCORE = "af_score";
    static constexpr const char* SUCCESS = "af_success";
    // Values travel as strings, so a number must be turned into text before it is added.
    static constexpr const char* PRICE = "af_price";
    static constexpr const char* CONTENT_TYPE = "af_content_type";
    static constexpr const char* CONTENT_ID = "af_content_id";
    // One key carries one string, so several items have to be packed into a single value by the
    // caller.
    static constexpr const char* CONTENT_LIST = "af_content_list";
    static constexpr const char* CURRENCY = "af_currency";
    static constexpr const char* QUANTITY = "af_quantity";
    static constexpr const char* REGSITRATION_METHOD = "af_registration_method";
    static constexpr const char* PAYMENT_INFO_AVAILIBLE = "af_payment_info_available";
    static constexpr const char* MAX_RATING_VALUE = "af_max_rating_value";
    static constexpr const char* RATING_VALUE = "af_rating_value";
    static constexpr const char* SEARCH_STRING = "af_search_string";
    static constexpr const char* DATE_A = "af_date_a";
    static constexpr const char* DATE_B = "af_date_b";
    static constexpr const char* DESTINATION_A = "af_destination_a";
    static constexpr const char* DESTINATION_B = "af_destination_b";
    static constexpr const char* DESCRIPTION = "af_description";
    static constexpr const char* CLASS = "af_class";
    static constexpr const char* EVENT_START = "af_event_start";
    static constexpr const char* EVENT_END = "af_event_end";
    // The value is shortened, as is the one for LONGTITUDE below.
    static constexpr const char* LATITUDE = "af_lat";
    static constexpr const char* LONGTITUDE = "af_long";
    static constexpr const char* CUSTOMER_USER_ID = "af_customer_user_id";
    static constexpr const char* VALIDATED = "af_validated";
    static constexpr const char* REVENUE = "af_revenue";
    static constexpr const char* RECEIPT_ID = "af_receipt_id";
    // LogEvent files its single value under this key: LogEvent(RATE, "5") sends count 1, keys
    // {"af_param_1"} and values {"5"}. An absent value is still sent, as an empty string, so the
    // count stays 1.
    static constexpr const char* PARAM_1 = "af_param_1";
    // From here to PARAM_10 the keys are reached only by building a dictionary for LogRichEvent,
    // since LogEvent fills just the first.
    static constexpr const char* PARAM_2 = "af_param_2";
    static constexpr const char* PARAM_3 = "af_param_3";
    static constexpr const char* PARAM_4 = "af_param_4";
    static constexpr const char* PARAM_5 = "af_param_5";
    static constexpr const char* PARAM_6 = "af_param_6";
    static constexpr const char* PARAM_7 = "af_param_7";
    static constexpr const char* PARAM_8 = "af_param_8";
    static constexpr const char* PARAM_9 = "af_param_9";
    static constexpr const char* PARAM_10 = "af_param_10";
};
