import java.io.File;
import java.io.IOException;
import java.lang.ref.WeakReference;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.Arrays;

/**
 * Runs the main method of a class from a class loader of its own over one folder, whose
 * parent is the platform loader: the system class loader, all a natively attached
 * thread's FindClass sees, cannot find the classes there. Afterwards the loader must be
 * collectable and the native library its classes loaded unloaded with it: anything the
 * library kept a strong global reference to would hold both for good.
 *
 * java IsolatedLoaderMain CLASSES_DIR CLASS LIBRARY [ARGS...]   (LIBRARY as in loadLibrary)
 */
public class IsolatedLoaderMain {
    public static void main(String[] args) throws Exception {
        if (args.length < 3) {
            System.err.println("usage: IsolatedLoaderMain CLASSES_DIR CLASS LIBRARY [ARGS...]");
            System.exit(2);
        }
        try {
            ClassLoader.getSystemClassLoader().loadClass(args[1]);
            System.err.println("FAILED: the system class loader sees " + args[1] + "; the run would prove nothing");
            System.exit(1);
        } catch (ClassNotFoundException expected) {
            // As it should be.
        }
        WeakReference<ClassLoader> loader = runMain(args[0], args[1], Arrays.copyOfRange(args, 3, args.length));
        String library = System.mapLibraryName(args[2]);
        if (!mapped(library)) {
            System.err.println("FAILED: " + library + " was never loaded");
            System.exit(1);
        }
        // The VM unloads a library once its loader is collected, on a thread of its own.
        for (int i = 0; i < 100 && (loader.get() != null || mapped(library)); ++i) {
            System.gc();
            Thread.sleep(50);
        }
        if (loader.get() != null) fail("the class loader is still reachable after the run");
        if (mapped(library)) fail(library + " is still loaded after its class loader went");
    }

    static WeakReference<ClassLoader> runMain(String folder, String className, String[] args) throws Exception {
        URL url = new File(folder).toURI().toURL();
        try (URLClassLoader loader = new URLClassLoader(new URL[] {url}, ClassLoader.getPlatformClassLoader())) {
            Method main = Class.forName(className, true, loader).getMethod("main", String[].class);
            main.invoke(null, (Object) args);
            return new WeakReference<>(loader);
        }
    }

    static boolean mapped(String library) throws IOException {
        return Files.readAllLines(Paths.get("/proc/self/maps")).stream().anyMatch(l -> l.endsWith("/" + library));
    }

    static void fail(String what) {
        System.err.println("FAILED: " + what);
        System.exit(1);
    }
}
