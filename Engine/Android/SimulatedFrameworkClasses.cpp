// The Android framework classes the game uses, as simulated on this machine: the activity and its
// context services, views and layout parameters, display metrics, bundles, dialogs, the vibrator.
#include <memory>

#include "Engine/Android/JavaException.h"
#include "Engine/Android/SimulatedAndroidRuntime.h"
#include "Engine/Android/SimulatedClass.h"

namespace engine::android {
namespace {

using Cls = SimulatedClass;
// Converts a simulated object's pointer to the general reference type, so that the method bodies
// below can return it as a JavaValue.
ObjectRef Ref(const std::shared_ptr<SimulatedObject>& o) { return o; }

// Registers the java.* classes and JSONObject. java.lang.Object is the one class given an empty
// super name; classes made with New and no second argument extend it by default.
void AddLanguageClasses(SimulatedAndroidRuntime& host) {
    host.AddClass(Cls::New("java.lang.Object", ""));
    host.AddClass(Cls::Interface("java.lang.CharSequence"));
    host.AddClass(Cls::New("java.lang.String"));
    AddInterface(host, "java.lang.Runnable", {{"run", "()V"}});

    // A File here is only a holder for a path. It has no constructor: getFilesDir and getCacheDir
    // make one and then set "path", which getCanonicalPath returns as it was stored, without
    // resolving anything.
    auto file = Cls::New("java.io.File");
    file->Field("path", std::monostate{})
        .Method("getCanonicalPath", "()Ljava/lang/String;", [](SimulatedCall& c) { return c.host.State(*c.self, "path"); });
    host.AddClass(std::move(file));

    auto locale = Cls::New("java.util.Locale");
    // The language is copied from the settings by getDefault, not by getLanguage, so a changed
    // setting shows only after getDefault has run again.
    locale->Static("getDefault", "()Ljava/util/Locale;", [](SimulatedCall& c) -> JavaValue {
              auto l = c.host.Singleton("java.util.Locale", "default");
              c.host.SetState(*l, "language", c.host.settings().language);
              return Ref(l);
          })
        .Method("getLanguage", "()Ljava/lang/String;", [](SimulatedCall& c) { return c.host.State(*c.self, "language"); });
    host.AddClass(std::move(locale));

    host.AddClass(Cls::Interface("java.util.Set"));
    // The set's contents are one array kept under "elements", which JSONObject.keySet below fills
    // in right after making the set. toArray hands out that stored array.
    auto keySet = Cls::New("java.util.LinkedHashSet");
    keySet->Implements("java.util.Set")
        .Method("toArray", "()[Ljava/lang/Object;", [](SimulatedCall& c) { return c.host.State(*c.self, "elements"); })
        .Method("size", "()I", [](SimulatedCall& c) -> JavaValue {
            JavaValue e = c.host.State(*c.self, "elements");
            // "elements" may not be set yet, or may hold a null array reference; both count as
            // size 0 instead of being dereferenced.
            auto* a = std::get_if<ArrayRef>(&e);
            return static_cast<std::int32_t>(a && *a ? (*a)->elements.size() : 0);
        });
    host.AddClass(std::move(keySet));

    auto json = Cls::New("org.json.JSONObject");
    json->Constructor("()V")
        .Method("keySet", "()Ljava/util/Set;", [](SimulatedCall& c) -> JavaValue {
            // Builds a new set at each call from the keys present at that moment, in entry order.
            // Entries added to the JSON object later do not appear in a set already handed out.
            auto set = c.host.Make("java.util.LinkedHashSet");
            auto keys = std::make_shared<JavaArray>();
            keys->elementType = "Ljava/lang/Object;";
            for (const auto& [key, value] : c.host.BundleEntries(JavaObject(c.self))) keys->elements.emplace_back(key);
            c.host.SetState(*set, "elements", keys);
            return Ref(set);
        })
        .Method("optString", "(Ljava/lang/String;)Ljava/lang/String;", [](SimulatedCall& c) -> JavaValue {
            // A linear search in which the first entry with the name wins. A null name equals no
            // key, so it ends in the same empty string as a missing one, never in a Java null.
            for (const auto& [key, value] : c.host.BundleEntries(JavaObject(c.self)))
                if (key == c.String(0)) return value;
            return std::string();
        });
    host.AddClass(std::move(json));
}

// Registers the context, the activity and what they hand out. Services (resources, package
// manager, window manager, vibrator) come from Singleton, while value objects such as files,
// metrics and package info are made anew at each call. The bodies read the settings when they are
// called, not when the classes are registered.
void AddContextClasses(SimulatedAndroidRuntime& host) {
    auto context = Cls::New("android.content.Context");
    context->StaticField("VIBRATOR_SERVICE", std::string("vibrator"))
        .Method("getApplicationContext", "()Landroid/content/Context;",
                [](SimulatedCall& c) -> JavaValue { return Ref(c.host.Singleton("android.app.Application")); })
        .Method("getResources", "()Landroid/content/res/Resources;",
                [](SimulatedCall& c) -> JavaValue { return Ref(c.host.Singleton("android.content.res.Resources")); })
        .Method("getPackageManager", "()Landroid/content/pm/PackageManager;",
                [](SimulatedCall& c) -> JavaValue { return Ref(c.host.Singleton("android.content.pm.PackageManager")); })
        .Method("getPackageName", "()Ljava/lang/String;", [](SimulatedCall& c) -> JavaValue { return c.host.settings().packageName; })
        .Method("getFilesDir", "()Ljava/io/File;", [](SimulatedCall& c) -> JavaValue {
            auto f = c.host.Make("java.io.File");
            c.host.SetState(*f, "path", c.host.settings().filesDir);
            return Ref(f);
        })
        .Method("getCacheDir", "()Ljava/io/File;", [](SimulatedCall& c) -> JavaValue {
            auto f = c.host.Make("java.io.File");
            c.host.SetState(*f, "path", c.host.settings().cacheDir);
            return Ref(f);
        })
        .Method("getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;", [](SimulatedCall& c) -> JavaValue {
            // "vibrator" must stay equal to VIBRATOR_SERVICE above. Any other service name, or a
            // null one, gives kVoid, which the caller sees as a Java null.
            if (c.String(0) == "vibrator") return Ref(c.host.Singleton("android.os.Vibrator"));
            return kVoid;
        });
    host.AddClass(std::move(context));
    // Application adds nothing of its own. It extends Context so that the object returned by
    // getApplicationContext answers the same calls as the activity.
    host.AddClass(Cls::New("android.app.Application", "android.content.Context"));

    auto activity = Cls::New("android.app.Activity", "android.content.Context");
    activity->Method("runOnUiThread", "(Ljava/lang/Runnable;)V", [](SimulatedCall& c) -> JavaValue {
                 // Object is used and not Sim because the Runnable may be a C++ proxy, for which
                 // Sim would return null. The null check runs on the calling thread, so the caller
                 // gets the exception and nothing is queued.
                 ObjectRef runnable = c.Object(0);
                 if (!runnable) throw JavaException("java.lang.NullPointerException", "runOnUiThread(null)");
                 // The task may run after this call has ended, so it captures the runtime's
                 // address and its own reference to the runnable, never `c`. The captured
                 // reference keeps the runnable alive until the task is done.
                 auto* host = &c.host;
                 host->PostToUiThread([host, runnable] { host->CallListener(runnable, "run", {}); });
                 return kVoid;
             })
        .Method("addContentView", "(Landroid/view/View;Landroid/view/ViewGroup$LayoutParams;)V", [](SimulatedCall& c) -> JavaValue {
            // The thread and parent checks come before any state is written, so a refused call
            // leaves the view as it was.
            c.host.RequireUiThread("addContentView");
            auto view = c.Sim(0);
            if (!view) throw JavaException("java.lang.NullPointerException", "addContentView(null)");
            if (!IsNull(c.host.State(*view, "parent")))
                throw JavaException("java.lang.IllegalStateException", "The specified child already has a parent.");
            // The view's parent becomes whatever the activity keeps under "content", not the
            // activity itself. The layout parameters are stored on the view, where getLayoutParams
            // finds them.
            JavaValue content = c.host.State(*c.self, "content");
            c.host.SetState(*view, "parent", content);
            c.host.SetState(*view, "layoutParams", c.args[1]);
            return kVoid;
        })
        .Method("getWindowManager", "()Landroid/view/WindowManager;",
                [](SimulatedCall& c) -> JavaValue { return Ref(c.host.Singleton("android.view.WindowManagerImpl")); });
    host.AddClass(std::move(activity));

    auto resources = Cls::New("android.content.res.Resources");
    resources
        ->Method("getDisplayMetrics", "()Landroid/util/DisplayMetrics;", [](SimulatedCall& c) -> JavaValue {
            auto m = c.host.Make("android.util.DisplayMetrics");
            // One copy of the settings serves all four fields, so the density and the pixel sizes
            // belong to the same moment even if the settings change meanwhile.
            auto s = c.host.settings();
            c.host.SetState(*m, "density", s.density);
            c.host.SetState(*m, "scaledDensity", s.scaledDensity);
            c.host.SetState(*m, "widthPixels", s.widthPixels);
            c.host.SetState(*m, "heightPixels", s.heightPixels);
            return Ref(m);
        })
        .Method("getConfiguration", "()Landroid/content/res/Configuration;", [](SimulatedCall& c) -> JavaValue {
            auto config = c.host.Make("android.content.res.Configuration");
            c.host.SetState(*config, "smallestScreenWidthDp", c.host.settings().smallestScreenWidthDp);
            return Ref(config);
        });
    host.AddClass(std::move(resources));

    auto configuration = Cls::New("android.content.res.Configuration");
    // The initial 0 is what a configuration holds until getConfiguration writes the value from the
    // settings into it.
    configuration->Field("smallestScreenWidthDp", std::int32_t{0});
    host.AddClass(std::move(configuration));

    auto metrics = Cls::New("android.util.DisplayMetrics");
    // The public constructor lets the game make an empty DisplayMetrics and pass it to
    // Display.getMetrics, which fills it. The field names here must match those written by
    // getDisplayMetrics and by `fill` below.
    metrics->Constructor("()V")
        .Field("density", 0.0f)
        .Field("scaledDensity", 0.0f)
        .Field("widthPixels", std::int32_t{0})
        .Field("heightPixels", std::int32_t{0});
    host.AddClass(std::move(metrics));

    // Shared body of getRealMetrics and getMetrics, so both report the same size and nothing is
    // subtracted for system bars. Unlike Resources.getDisplayMetrics it writes into the caller's
    // object, and it must set the same four fields.
    auto fill = [](SimulatedCall& c) -> JavaValue {
        auto m = c.Sim(0);
        if (!m) throw JavaException("java.lang.NullPointerException", "getMetrics(null)");
        auto s = c.host.settings();
        c.host.SetState(*m, "density", s.density);
        c.host.SetState(*m, "scaledDensity", s.scaledDensity);
        c.host.SetState(*m, "widthPixels", s.widthPixels);
        c.host.SetState(*m, "heightPixels", s.heightPixels);
        return kVoid;
    };
    host.AddClass(Cls::Interface("android.view.WindowManager"));
    // The game sees only the WindowManager interface. This concrete class exists so that
    // getWindowManager has something to instantiate.
    auto windowManager = Cls::New("android.view.WindowManagerImpl");
    windowManager->Implements("android.view.WindowManager")
        .Method("getDefaultDisplay", "()Landroid/view/Display;",
                [](SimulatedCall& c) -> JavaValue { return Ref(c.host.Singleton("android.view.Display")); });
    host.AddClass(std::move(windowManager));
    auto display = Cls::New("android.view.Display");
    display->Method("getRealMetrics", "(Landroid/util/DisplayMetrics;)V", fill).Method("getMetrics", "(Landroid/util/DisplayMetrics;)V", fill);
    host.AddClass(std::move(display));

    auto version = Cls::New("android.os.Build$VERSION");
    // Read through a getter and not stored as a fixed value, so SDK_INT follows the runtime's
    // settings at each read.
    version->StaticFieldFrom("SDK_INT", [](SimulatedAndroidRuntime& h) -> JavaValue { return h.settings().sdkInt; });
    host.AddClass(std::move(version));

    auto packageManager = Cls::New("android.content.pm.PackageManager");
    packageManager->Method("getPackageInfo", "(Ljava/lang/String;I)Landroid/content/pm/PackageInfo;", [](SimulatedCall& c) -> JavaValue {
        // Only the app's own package is known. Another name, or null, throws NameNotFoundException
        // with the requested name as its message ("null" for null). The flags argument is not
        // looked at.
        auto s = c.host.settings();
        if (c.String(0) != s.packageName)
            throw JavaException("android.content.pm.PackageManager$NameNotFoundException", c.String(0).value_or("null"));
        auto info = c.host.Make("android.content.pm.PackageInfo");
        c.host.SetState(*info, "packageName", s.packageName);
        // An unset version name becomes a Java null, which callers must expect. The explicit
        // JavaValue gives both branches of the conditional the same type.
        c.host.SetState(*info, "versionName", s.versionName ? JavaValue(*s.versionName) : kVoid);
        c.host.SetState(*info, "versionCode", s.versionCode);
        return Ref(info);
    });
    host.AddClass(std::move(packageManager));
    auto packageInfo = Cls::New("android.content.pm.PackageInfo");
    // kVoid is the empty JavaValue, so the two string fields start as Java null while versionCode
    // starts as the int 0.
    packageInfo->Field("packageName", kVoid).Field("versionName", kVoid).Field("versionCode", std::int32_t{0});
    host.AddClass(std::move(packageInfo));
}

// Registers views, layout parameters and their constants. A view's tree position and look live in
// its state ("parent", "children", "layoutParams", "visibility"). Changing visibility, background,
// layout or children requires the UI thread; the getters can be called from any thread.
void AddViewClasses(SimulatedAndroidRuntime& host) {
    host.AddClass(Cls::Interface("android.view.ViewParent"));
    AddInterface(host, "android.view.View$OnTouchListener", {{"onTouch", "(Landroid/view/View;Landroid/view/MotionEvent;)Z"}});
    host.AddClass(Cls::New("android.view.MotionEvent"));

    auto view = Cls::New("android.view.View");
    view->StaticField("VISIBLE", std::int32_t{0})
        .StaticField("INVISIBLE", std::int32_t{4})
        .StaticField("GONE", std::int32_t{8})
        .Constructor("(Landroid/content/Context;)V")
        .Method("setVisibility", "(I)V", [](SimulatedCall& c) -> JavaValue {
            c.host.RequireUiThread("setVisibility");
            c.host.SetState(*c.self, "visibility", c.Int(0));
            return kVoid;
        })
        .Method("getVisibility", "()I", [](SimulatedCall& c) { return c.host.State(*c.self, "visibility"); })
        .Method("setBackgroundColor", "(I)V", [](SimulatedCall& c) -> JavaValue {
            c.host.RequireUiThread("setBackgroundColor");
            c.host.SetState(*c.self, "backgroundColor", c.Int(0));
            return kVoid;
        })
        .Method("setOnTouchListener", "(Landroid/view/View$OnTouchListener;)V", StoreArgument("onTouchListener"))
        .Method("setLayoutParams", "(Landroid/view/ViewGroup$LayoutParams;)V", [](SimulatedCall& c) -> JavaValue {
            c.host.RequireUiThread("setLayoutParams");
            // Checked before the write, so a rejected call keeps the previous layout parameters.
            if (IsNull(c.args[0])) throw JavaException("java.lang.NullPointerException", "Layout parameters cannot be null");
            c.host.SetState(*c.self, "layoutParams", c.args[0]);
            return kVoid;
        })
        .Method("getLayoutParams", "()Landroid/view/ViewGroup$LayoutParams;", [](SimulatedCall& c) { return c.host.State(*c.self, "layoutParams"); })
        .Method("getParent", "()Landroid/view/ViewParent;", [](SimulatedCall& c) { return c.host.State(*c.self, "parent"); });
    // Visibility is internal state and not a public field, since the game reaches it through
    // getVisibility. The start value 0 is VISIBLE; without it getVisibility would have no int to
    // return before the first setVisibility.
    view->InitialState("visibility", std::int32_t{0});
    host.AddClass(std::move(view));

    auto group = Cls::New("android.view.ViewGroup", "android.view.View");
    group->Implements("android.view.ViewParent").Method("addView", "(Landroid/view/View;)V", [](SimulatedCall& c) -> JavaValue {
        c.host.RequireUiThread("addView");
        // Sim also returns null for a proxy, so a child that is not a simulated object is refused
        // in the same way as null.
        auto child = c.Sim(0);
        if (!child) throw JavaException("java.lang.IllegalArgumentException", "Cannot add a null child view to a ViewGroup");
        // A view has at most one parent. Adding the same child twice fails here too, even to the
        // same group, because the first call has set "parent".
        if (!IsNull(c.host.State(*child, "parent")))
            throw JavaException("java.lang.IllegalStateException", "The specified child already has a parent.");
        c.host.SetState(*child, "parent", ObjectRef(c.self));
        JavaValue children = c.host.State(*c.self, "children");
        // The child list is replaced, not extended: a new array takes the old elements and then
        // the child. With children {a, b}, adding c stores a new {a, b, c}, and anyone still
        // holding the old array sees two elements. For the first child there is no old array and
        // the list starts empty.
        auto list = std::make_shared<JavaArray>();
        list->elementType = "Landroid/view/View;";
        if (auto* old = std::get_if<ArrayRef>(&children); old && *old) list->elements = (*old)->elements;
        list->elements.emplace_back(ObjectRef(child));
        c.host.SetState(*c.self, "children", list);
        return kVoid;
    });
    host.AddClass(std::move(group));
    auto frame = Cls::New("android.widget.FrameLayout", "android.view.ViewGroup");
    frame->Constructor("(Landroid/content/Context;)V");
    host.AddClass(std::move(frame));

    auto params = Cls::New("android.view.ViewGroup$LayoutParams");
    // Both special sizes are negative, so they cannot be confused with a width or height in
    // pixels.
    params->StaticField("MATCH_PARENT", std::int32_t{-1})
        .StaticField("WRAP_CONTENT", std::int32_t{-2})
        .Field("width", std::int32_t{0})
        .Field("height", std::int32_t{0})
        .Constructor("(II)V", [](SimulatedCall& c) -> JavaValue {
            c.host.SetState(*c.self, "width", c.Int(0));
            c.host.SetState(*c.self, "height", c.Int(1));
            return kVoid;
        });
    host.AddClass(std::move(params));

    auto margins = Cls::New("android.view.ViewGroup$MarginLayoutParams", "android.view.ViewGroup$LayoutParams");
    // Java constructors are not inherited, so each layout parameter class declares its own (II)V.
    // Width and height are written under the same names as in the base class.
    margins->Field("leftMargin", std::int32_t{0})
        .Field("topMargin", std::int32_t{0})
        .Field("rightMargin", std::int32_t{0})
        .Field("bottomMargin", std::int32_t{0})
        .Constructor("(II)V", [](SimulatedCall& c) -> JavaValue {
            c.host.SetState(*c.self, "width", c.Int(0));
            c.host.SetState(*c.self, "height", c.Int(1));
            return kVoid;
        })
        .Method("setMargins", "(IIII)V", [](SimulatedCall& c) -> JavaValue {
            // The order is left, top, right, bottom: setMargins(10, 20, 0, 5) gives leftMargin 10,
            // topMargin 20, rightMargin 0 and bottomMargin 5.
            c.host.SetState(*c.self, "leftMargin", c.Int(0));
            c.host.SetState(*c.self, "topMargin", c.Int(1));
            c.host.SetState(*c.self, "rightMargin", c.Int(2));
            c.host.SetState(*c.self, "bottomMargin", c.Int(3));
            return kVoid;
        });
    host.AddClass(std::move(margins));

    auto frameParams = Cls::New("android.widget.FrameLayout$LayoutParams", "android.view.ViewGroup$MarginLayoutParams");
    // A gravity of -1 means none was chosen, and the two-argument constructor leaves it so. For
    // example (-1, -2, 80) is full width, height fitted to the content, placed at the bottom.
    frameParams->Field("gravity", std::int32_t{-1})
        .Constructor("(II)V", [](SimulatedCall& c) -> JavaValue {
            c.host.SetState(*c.self, "width", c.Int(0));
            c.host.SetState(*c.self, "height", c.Int(1));
            return kVoid;
        })
        .Constructor("(III)V", [](SimulatedCall& c) -> JavaValue {
            c.host.SetState(*c.self, "width", c.Int(0));
            c.host.SetState(*c.self, "height", c.Int(1));
            c.host.SetState(*c.self, "gravity", c.Int(2));
            return kVoid;
        });
    host.AddClass(std::move(frameParams));

    auto gravity = Cls::New("android.view.Gravity");
    // The values are bit masks meant to be combined with |. CENTER is 16 | 1 = 17, TOP | LEFT is
    // 48 | 3 = 51, and BOTTOM | CENTER_HORIZONTAL is 80 | 1 = 81.
    gravity->StaticField("TOP", std::int32_t{48})
        .StaticField("BOTTOM", std::int32_t{80})
        .StaticField("LEFT", std::int32_t{3})
        .StaticField("RIGHT", std::int32_t{5})
        .StaticField("CENTER_HORIZONTAL", std::int32_t{1})
        .StaticField("CENTER_VERTICAL", std::int32_t{16})
        .StaticField("CENTER", std::int32_t{17});
    host.AddClass(std::move(gravity));

    auto color = Cls::New("android.graphics.Color");
    // Colors are ARGB packed into a signed 32-bit int. Opaque white 0xFFFFFFFF therefore reads as
    // -1 and opaque black 0xFF000000 as -16777216; in 0 the alpha is zero as well.
    color->StaticField("WHITE", std::int32_t{-1}).StaticField("BLACK", std::int32_t{-16777216}).StaticField("TRANSPARENT", std::int32_t{0});
    host.AddClass(std::move(color));
}

// Registers bundles, alert dialogs and vibration.
void AddServiceClasses(SimulatedAndroidRuntime& host) {
    auto bundle = Cls::New("android.os.Bundle");
    // One body serves all four put methods. The descriptor has already fixed the argument's type,
    // so args[1] carries an int, long, double or string as it is. A null key is stored under the
    // text "null".
    auto put = [](SimulatedCall& c) -> JavaValue {
        c.host.PutEntry(*c.self, c.String(0).value_or("null"), c.args[1]);
        return kVoid;
    };
    bundle->Constructor("()V")
        .Method("putInt", "(Ljava/lang/String;I)V", put)
        .Method("putLong", "(Ljava/lang/String;J)V", put)
        .Method("putDouble", "(Ljava/lang/String;D)V", put)
        .Method("putString", "(Ljava/lang/String;Ljava/lang/String;)V", put)
        .Method("size", "()I", [](SimulatedCall& c) -> JavaValue {
            return static_cast<std::int32_t>(c.host.BundleEntries(JavaObject(c.self)).size());
        });
    host.AddClass(std::move(bundle));

    auto dialogInterface = Cls::Interface("android.content.DialogInterface");
    // These ids also name the builder's button state below and are the numbers an OnClickListener
    // receives as its int argument.
    dialogInterface->StaticField("BUTTON_POSITIVE", std::int32_t{-1}).StaticField("BUTTON_NEGATIVE", std::int32_t{-2});
    host.AddClass(std::move(dialogInterface));
    AddInterface(host, "android.content.DialogInterface$OnClickListener", {{"onClick", "(Landroid/content/DialogInterface;I)V"}});
    auto dialog = Cls::New("android.app.AlertDialog");
    dialog->Implements("android.content.DialogInterface");
    host.AddClass(std::move(dialog));

    auto builder = Cls::New("android.app.AlertDialog$Builder");
    // Makes a setter body for one state name. `key` is captured as a bare pointer, so pass only
    // string literals, which outlive the registered class. Returning the builder itself allows
    // chained calls.
    auto setText = [](const char* key) {
        return [key](SimulatedCall& c) -> JavaValue {
            c.host.SetState(*c.self, key, c.args[0]);
            return ObjectRef(c.self);
        };
    };
    // The button id becomes part of the state names: setButton(-1) stores the label under "text-1"
    // and the listener under "button-1", and setButton(-2) uses "text-2" and "button-2". Setting
    // the same button again overwrites both.
    auto setButton = [](int which) {
        return [which](SimulatedCall& c) -> JavaValue {
            c.host.SetState(*c.self, "text" + std::to_string(which), c.args[0]);
            c.host.SetState(*c.self, "button" + std::to_string(which), c.args[1]);
            return ObjectRef(c.self);
        };
    };
    builder->Constructor("(Landroid/content/Context;)V", [](SimulatedCall& c) -> JavaValue {
                if (IsNull(c.args[0])) throw JavaException("java.lang.NullPointerException", "AlertDialog.Builder(null)");
                return kVoid;
            })
        .Method("setTitle", "(Ljava/lang/CharSequence;)Landroid/app/AlertDialog$Builder;", setText("title"))
        .Method("setMessage", "(Ljava/lang/CharSequence;)Landroid/app/AlertDialog$Builder;", setText("message"))
        .Method("setPositiveButton",
                "(Ljava/lang/CharSequence;Landroid/content/DialogInterface$OnClickListener;)Landroid/app/AlertDialog$Builder;", setButton(-1))
        .Method("setNegativeButton",
                "(Ljava/lang/CharSequence;Landroid/content/DialogInterface$OnClickListener;)Landroid/app/AlertDialog$Builder;", setButton(-2))
        .Method("show", "()Landroid/app/AlertDialog;", [](SimulatedCall& c) -> JavaValue {
            c.host.RequireUiThread("AlertDialog.show");
            auto shown = c.host.Make("android.app.AlertDialog");
            // The dialog gets its own copy of the builder's state, so later changes to the builder
            // do not reach a dialog already shown, and showing again makes another one. These
            // names must match those written by setText and setButton. A part that was never set
            // is copied as null.
            for (const char* key : {"title", "message", "text-1", "button-1", "text-2", "button-2"})
                c.host.SetState(*shown, key, c.host.State(*c.self, key));
            c.host.SetState(*shown, "showing", true);
            return Ref(shown);
        });
    host.AddClass(std::move(builder));

    auto vibrator = Cls::New("android.os.Vibrator");
    // Vibration has no effect on this machine: all three overloads accept the call and return.
    // hasVibrator still answers true, so the game takes its normal vibration path.
    auto vibrate = [](SimulatedCall&) { return kVoid; };
    vibrator->Method("vibrate", "(J)V", vibrate)
        .Method("vibrate", "([JI)V", vibrate)
        .Method("vibrate", "(Landroid/os/VibrationEffect;)V", vibrate)
        .Method("hasVibrator", "()Z", [](SimulatedCall&) -> JavaValue { return true; });
    host.AddClass(std::move(vibrator));

    auto effect = Cls::New("android.os.VibrationEffect");
    // With a lower API level in the settings the class does not exist, so the game has to check
    // SDK_INT before touching it and use the older vibrate overloads otherwise.
    effect->Since(26)
        .StaticField("DEFAULT_AMPLITUDE", std::int32_t{-1})
        .Static("createOneShot", "(JI)Landroid/os/VibrationEffect;", [](SimulatedCall& c) -> JavaValue {
            auto e = c.host.Make("android.os.VibrationEffect");
            // The single duration is stored as a one-element array, so both kinds of effect keep
            // their durations under "timings". createOneShot(50, -1) gives timings {50} and
            // amplitude -1, the default strength.
            c.host.SetState(*e, "timings", MakeLongArray({c.Long(0)}));
            c.host.SetState(*e, "amplitude", c.Int(1));
            return Ref(e);
        })
        .Static("createWaveform", "([JI)Landroid/os/VibrationEffect;", [](SimulatedCall& c) -> JavaValue {
            // A null pattern is refused before an effect is made.
            if (IsNull(c.args[0])) throw JavaException("java.lang.NullPointerException", "createWaveform(null)");
            auto e = c.host.Make("android.os.VibrationEffect");
            c.host.SetState(*e, "timings", c.args[0]);
            // "repeat" is the index in the timings from which the pattern starts over, or -1 to
            // play it once.
            c.host.SetState(*e, "repeat", c.Int(1));
            return Ref(e);
        });
    host.AddClass(std::move(effect));
}

} // namespace

// The groups refer to each other only by name. Activity.addContentView, for example, mentions View
// in its descriptor before AddViewClasses has registered it, and getSystemService asks for the
// Vibrator only when it is called. A class used by a body must therefore be registered by the time
// the game calls it, not earlier.
void AddFrameworkClasses(SimulatedAndroidRuntime& host) {
    AddLanguageClasses(host);
    AddContextClasses(host);
    AddViewClasses(host);
    AddServiceClasses(host);
}

} // namespace engine::android
