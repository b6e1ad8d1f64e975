import java.io.File;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.Arrays;

/**
 * Runs the main method of a class from a class loader of its own over one folder, whose
 * parent is the platform loader: the system class loader, all a natively attached
 * thread's FindClass sees, cannot find the classes there.
 *
 * java IsolatedLoaderMain CLASSES_DIR CLASS [ARGS...]
 */
public class IsolatedLoaderMain {
    public static void main(String[] args) throws Exception {
        if (args.length < 2) {
            System.err.println("usage: IsolatedLoaderMain CLASSES_DIR CLASS [ARGS...]");
            System.exit(2);
        }
        try {
            ClassLoader.getSystemClassLoader().loadClass(args[1]);
            System.err.println("FAILED: the system class loader sees " + args[1] + "; the run would prove nothing");
            System.exit(1);
        } catch (ClassNotFoundException expected) {
            // As it should be.
        }
        URL folder = new File(args[0]).toURI().toURL();
        try (URLClassLoader loader = new URLClassLoader(new URL[] {folder}, ClassLoader.getPlatformClassLoader())) {
            Method main = Class.forName(args[1], true, loader).getMethod("main", String[].class);
            main.invoke(null, (Object) Arrays.copyOfRange(args, 2, args.length));
        }
    }
}
