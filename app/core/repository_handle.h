// The repository as a load or an action holds it across its awaits. The run may end while an
// answer travels and take the repository with it: every use checks, and a use after that (or
// without any repository) throws instead of reaching a destroyed object.
#pragma once

#include <QPointer>
#include <stdexcept>

class TandrelRepository;

class RepositoryHandle
{
public:
    RepositoryHandle() = default;
    explicit RepositoryHandle(TandrelRepository *repo)
        : m_repo(repo)
    {
    }

    // False once the repository is gone (or when there never was one).
    explicit operator bool() const { return !m_repo.isNull(); }

    // Throws std::logic_error when the repository is gone.
    TandrelRepository &get() const
    {
        if (!m_repo) throw std::logic_error("no repository");
        return *m_repo;
    }
    TandrelRepository *operator->() const { return &get(); }

private:
    QPointer<TandrelRepository> m_repo;
};
